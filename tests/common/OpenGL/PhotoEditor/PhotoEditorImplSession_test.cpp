// The editor's session form in both directions, its GL resources, and a replaced GL context.
#include "PhotoEditorDrawBufferTestApi.h"
#include "PhotoEditorImplTestApi.h"
#include "SessionText.h"

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "algotest/algotest/MyGLPrograms.h"
#include "algotest/algotest/MyGLTextures.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "OpenGL/PhotoEditor/TDrawBufferRegion.h"
#include "Sessions/SerializeFactory.h"
#include "Sessions/SerializeObjectFactory.h"
#include "platform/HeadlessGLContext.h"
#include "tests/support/GLTest.h"
#include "tests/support/RecordingTool.h"
#include "tests/support/TestPhotoEditor.h"

#include <GLES2/gl2.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace mendora_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Editors over one store that outlives them, so that a session written by one can be read by the next.
class EditorSession : public GLTest {
 protected:
  // Registers the session types once for the suite; the RecordingTool creator is static so it
  // lives as long as the factory that keeps its address.
  static void SetUpTestSuite() {
    registerPhotoEditorSessionTypes();
    static TSerializeObjectFactory<RecordingTool> toolCreator;
    getSerializeFactory()->addFactory(&toolCreator);
  }

  void SetUp() override {
    GLTest::SetUp();
    // If GLTest's setup failed fatally there is no context, so no editor is built.
    if (HasFatalFailure()) return;
    RecordingTool::clearCalls();
    // Each editor is built over the fixture's store, so sessions and undo files survive when the
    // editor is replaced.
    m_editor.emplace(store);
  }
  void TearDown() override {
    if (m_editor) {
      // Clearing the layers should bring the texture count to 0; anything left is a reference
      // never given back.
      editor().getLayerArray()->clear();
      EXPECT_EQ(editor().getTextureCount(), 0) << "texture references left behind";
    }
    // The editor is destroyed before GLTest tears the context down, so its GL objects are released
    // while the context still exists.
    m_editor.reset();
    GLTest::TearDown();
  }

  PhotoEditorImpl& editor() { return m_editor->editor; }
  RecordingUserInterface& ui() { return m_editor->ui; }
  // The old editor is destroyed before the new one is built, so its undo-file releases reach the
  // store first.
  void replaceEditor() {
    m_editor.reset();
    m_editor.emplace(store);
  }
  // The cast holds because the fixture's factory makes every tool.
  RecordingTool* activeTool() { return static_cast<RecordingTool*>(PhotoEditorImplTestApi::activeTool(editor())); }

  // A small opaque image loaded into the editor, each tile with its undo file.
  ImageSplit* loadImage(int width, int height, PhotoEditorImageTransform::Transform transform) {
    // A deterministic pattern with seed 5, so a read-back can be compared byte for byte.
    std::vector<uint8_t> pixels = patternPixels(width, height, 5);
    ImageSplit split(width, height, 512);
    split.setPixelsInRect(pixels.data(), 0, 0, width, height, 0, true, nullptr, false);
    // The editor copies the split into its own layer; the local one then drops its textures and
    // undo files, and the layer's image is used from here on.
    editor().onNewImageLoaded(&split, transform);
    split.discardTexturesAndUndoFiles();
    ImageSplit* image = editor().getCurrentLayer()->getImageSplit();
    // Each tile of the editor's image gets an undo file, which the later tests use to rebuild
    // textures after release or a new context.
    image->saveUndoFiles(0, 0);
    return image;
  }

  std::vector<uint8_t> readImage(const ImageSplit& image) {
    // The width is converted to size_t before multiplying, so the byte count is computed in
    // size_t; 700x300 gives 840000 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(image.image_width) * image.image_height * 4);
    image.getPixelsInRect(pixels.data(), 0, 0, image.image_width, image.image_height, 0, false);
    return pixels;
  }

  MemoryStore store;
  // A recording tool for each of the five menus the tests switch to.
  RecordingToolFactory tools{{KMenuIdle, KMenuDesktop, KMenuStartScreen, KMenuRemoval, KMenuCloneStamp}};

 private:
  // Held in an optional so that replaceEditor can destroy one editor and build another over the
  // same store.
  std::optional<TestPhotoEditor> m_editor;
};

TEST_F(EditorSession, TheKeysAreWrittenInOrderAndReadBackIntoANewEditor) {
  editor().setMargins(0, 0, 0, 0);
  // A vertical mirror, so the transform read back must be more than the identity.
  ImageSplit* image = loadImage(700, 300, PhotoEditorImageTransform::KMirrorVertically);
  const std::vector<uint8_t> pixels = readImage(*image);
  const matr4 transform = editor().getCurrentLayer()->getTransform();
  // Removal then Desktop leaves Desktop active and Removal as the previous menu, both of which the
  // session must keep.
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  // Two history ids are drawn, so the next id after reading is 3.
  editor().getNewHistoryId();
  editor().getNewHistoryId();
  editor().applyChanges("Blur", 0, 0);
  editor().setImageScale(0.5f, false);
  editor().setImageShiftX(30, false);
  editor().setImageShiftY(-20, false);

  const std::string text = writeSession("PhotoEditor", editor());
  // Search start; each key must be found at or after the previous key's position.
  size_t at = 0;
  for (const char* key : {"active_menu", "prev_active_menu", "layer_array", "layer_id_sequence",
                          "history_id_sequence", "global_history", "draw_buffer_region", "image_shift_x",
                          "image_shift_y", "image_scale", "positioning_done", "image_saved",
                          "apply_button_for_original", "desktop_tool", "user_interface"}) {
    // A value is an element named by its key, an object an element with the key as its name.
    std::string element(1, '<');
    element.append(key).push_back(' ');
    std::string named(1, '"');
    named.append(key).push_back('"');
    // A key that is missing in one form gives npos, the largest size_t, so min picks the form that
    // was found; npos remains only if neither form is found.
    const size_t found = std::min(text.find(element, at), text.find(named, at));
    ASSERT_NE(found, std::string::npos) << key << " in order in\n" << text;
    at = found;
  }
  EXPECT_NE(text.find("PhotoEditorImpl"), std::string::npos);

  // The first editor deletes its undo files when it is destroyed; keeping the deleted blobs lets
  // the second editor read the tiles.
  store.keepDeletedBlobs = true;  // the tiles' undo files outlive the first editor
  replaceEditor();
  editor().setMargins(0, 0, 0, 0);
  ASSERT_TRUE(readSession(text, "PhotoEditor", editor()));

  // The interface sees reading progress rise in five steps, ending at 1.0.
  EXPECT_EQ(ui().progress(), (std::vector<double>{0.01, 0.6, 0.7, 0.9, 1.0}));
  EXPECT_EQ(ui().count("onActiveMenuChanged"), 1);
  EXPECT_EQ(editor().getActiveMenu(), KMenuDesktop);
  EXPECT_EQ(editor().getPreviousMenu(), KMenuRemoval);
  // loadImage drew one layer id before the save, so the next id is 2.
  EXPECT_EQ(editor().getNewLayerId(), 2) << "one layer id was drawn before the save";
  EXPECT_EQ(editor().getNewHistoryId(), 3);
  // applyChanges before the save left the image unsaved, and that state is read back.
  EXPECT_TRUE(editor().needSave());
  EXPECT_FLOAT_EQ(editor().getImageScale(), 0.5f);
  EXPECT_EQ(editor().getImageShiftX(), 30);
  EXPECT_EQ(editor().getImageShiftY(), -20);
  EXPECT_EQ(editor().getImageWidth(), 700);
  EXPECT_EQ(editor().getImageHeight(), 300);
  ASSERT_EQ(editor().getLayerArray()->getNumLayers(), 1);
  EXPECT_TRUE(editor().getCurrentLayer()->getTransform() == transform);
  EXPECT_EQ(readImage(*editor().getCurrentLayer()->getImageSplit()), pixels);

  // A session whose menu is 1 makes its desktop tool active without reading the active document.
  RecordingTool* desktop = static_cast<RecordingTool*>(editor().getDesktopTool());
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(desktop->label(), "menu1");
  EXPECT_EQ(activeTool(), desktop);
}

TEST_F(EditorSession, ReadingDropsTheLayersTheEditorHeld) {
  loadImage(40, 30, PhotoEditorImageTransform::KNone);
  // The session refers to the first image's undo files, which must stay after those tiles are
  // released.
  store.keepDeletedBlobs = true;  // the session's tiles are read back from the same undo files
  const std::string text = writeSession("PhotoEditor", editor());
  // A second layer over the same image, so the editor holds two layers when the session is read.
  editor().getLayerArray()->insertLayer(PhotoEditorLayer::createImageLayerFromTextures(
                                            editor().getCurrentLayer()->getImageSplit()),
                                        1);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(readSession(text, "PhotoEditor", editor()));
  // Reading over a document with more than one layer logs this message, yet still ends with the
  // session's single layer.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Something wrong!!!"), std::string::npos);
  EXPECT_EQ(editor().getLayerArray()->getNumLayers(), 1);

  // The second read finds one layer already held and still replaces it.
  ASSERT_TRUE(readSession(text, "PhotoEditor", editor()));
  EXPECT_EQ(editor().getLayerArray()->getNumLayers(), 1) << "a single held layer is replaced too, not kept";
}

TEST_F(EditorSession, NothingIsSavedWhileTheOverlayMenuIsOn) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  // Switching to Desktop saved main.xml, which gives a baseline to compare against.
  const std::string saved = store.sessions[store.getActiveSession()]["main.xml"];
  ASSERT_FALSE(saved.empty());
  ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
  RecordingTool::clearCalls();
  editor().getNewHistoryId();
  // With the StartScreen overlay on, this save writes nothing and calls no tool, although a new
  // history id was drawn.
  editor().saveStateToSession();
  EXPECT_EQ(store.sessions[store.getActiveSession()]["main.xml"], saved);
  EXPECT_THAT(RecordingTool::takeCalls(), IsEmpty());

  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  // Leaving the overlay saves again, now with the changed history id.
  EXPECT_NE(store.sessions[store.getActiveSession()]["main.xml"], saved);
}

TEST_F(EditorSession, ReleasingGLResourcesKeepsTheUndoFilesAndAsksOnlyTheOverlayTool) {
  // A 600-pixel-wide image is split into two tiles, as the two missing textures below show.
  ImageSplit* image = loadImage(600, 300, PhotoEditorImageTransform::KNone);
  const std::vector<uint8_t> pixels = readImage(*image);
  ASSERT_TRUE(editor().switchToMenu(KMenuStartScreen, true));
  // An empty original array, to show that releasing GL resources drops it.
  PhotoEditorLayerArray* original = PhotoEditorLayerArray::createLayerArray();
  editor().swapOriginalLayerArray(original);
  // The stub loader makes resource textures 1x1, so the resource manager can hand out resource 0
  // without image files.
  ui().textureLoader = [](const std::string&, int* width, int* height, int) {
    *width = *height = 1;
    const uint8_t pixel[4] = {1, 2, 3, 4};
    return algotest::MyGL::createRGBATexture(1, 1, pixel);
  };
  const unsigned resource =
      getResourceManager()->getTexture(static_cast<PhotoEditorResourceTextures::ResourceTextures>(0), nullptr,
                                       nullptr, false);
  ASSERT_TRUE(glIsTexture(resource));
  RecordingTool::clearCalls();

  // The release deletes the resource textures and the draw buffer's texture, drops the original
  // array and leaves the tiles without textures, while their undo files stay.
  editor().releaseGLResources();
  EXPECT_FALSE(glIsTexture(resource)) << "the resource textures go too";
  EXPECT_EQ(PhotoEditorDrawBufferTestApi::drawBufferTexture(PhotoEditorImplTestApi::drawBuffer(editor())), 0u);
  EXPECT_EQ(editor().getTextureCount(), 0);
  EXPECT_EQ(editor().getOriginalLayerArray(), nullptr);
  EXPECT_EQ(image->getNumMissingTextures(), 2);
  // Only the overlay tool in front is asked to release; recreating asks it first and then the
  // desktop tool.
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu2 releaseGLResources"));

  editor().recreateGLResources();
  EXPECT_THAT(RecordingTool::takeCalls(), ElementsAre("menu2 recreateGLResources", "menu1 recreateGLResources"));
  const unsigned drawBuffer = PhotoEditorDrawBufferTestApi::drawBufferTexture(PhotoEditorImplTestApi::drawBuffer(editor()));
  ASSERT_NE(drawBuffer, 0u);
  // The rebuilt draw buffer is 1024x1024 and filled with opaque white.
  EXPECT_EQ(readTexture(drawBuffer, 1024), std::vector<uint8_t>(1024 * 1024 * 4, 0xFF)) << "opaque white";

  // The active image's textures are rebuilt from the undo files, so the pixels match those read
  // before the release.
  editor().loadActiveImageResources();
  EXPECT_EQ(image->getNumMissingTextures(), 0);
  EXPECT_EQ(readImage(*image), pixels);
  editor().releaseActiveImageResources();
  EXPECT_EQ(image->getNumMissingTextures(), 2);
}

TEST_F(EditorSession, DestroyingTheEditorReleasesTheUndoFilesOfBothImages) {
  ImageSplit* image = loadImage(40, 30, PhotoEditorImageTransform::KNone);
  PhotoEditorLayerArray* original = PhotoEditorLayerArray::createLayerArray();
  // The original array holds a layer over the same image, so both arrays refer to the same undo
  // files.
  original->insertLayer(PhotoEditorLayer::createImageLayerFromTextures(image), 0);
  editor().swapOriginalLayerArray(original);
  const int undoFile = image->texture_presave_index[0];
  ASSERT_EQ(store.blobs.count(undoFile), 1u);
  // Destroying the editor releases the undo files of both arrays, so the blob leaves the store.
  replaceEditor();
  EXPECT_EQ(store.blobs.count(undoFile), 0u);
}

// With no image loaded, neither call reaches the interface.
TEST_F(EditorSession, ActiveImageResourcesOfAnEmptyDocumentAreLeftAlone) {
  ui().clearCalls();
  editor().releaseActiveImageResources();
  editor().loadActiveImageResources();
  EXPECT_THAT(ui().calls(), IsEmpty());
}

// The interface draws in a second context of the engine context's share group, whose names are the
// engine's: making it must leave the tiles, the bookkeeping and the programs alone.
TEST_F(EditorSession, AContextInTheShareGroupLeavesEveryHolderItsNames) {
  // The default programs are set up first so that their program id can be compared after the
  // recreate.
  g_programs.init();
  ImageSplit* image = loadImage(600, 300, PhotoEditorImageTransform::KNone);
  const std::vector<unsigned> tiles(image->m_texture_arr, image->m_texture_arr + 2);
  const GLuint program = algotest::MyGL::getDefaultColorProgram()->getProgramId();
  const int textures = editor().getTextureCount();

  // A second context sharing names with the test context, like an interface compositor.
  auto compositor = platform::HeadlessGLContext::create(&static_cast<platform::HeadlessGLContext&>(context()));
  ASSERT_TRUE(compositor);
  // Recreating with shared names must keep each tile's name, its reference count of 1, the total
  // texture count and the compiled program.
  editor().recreateGLResources();
  EXPECT_EQ(std::vector<unsigned>(image->m_texture_arr, image->m_texture_arr + 2), tiles);
  for (unsigned tile : tiles) EXPECT_EQ(editor().getTextureRefCounter(tile), 1) << "tile " << tile;
  EXPECT_EQ(editor().getTextureCount(), textures);
  EXPECT_EQ(algotest::MyGL::getDefaultColorProgram()->getProgramId(), program) << "the program was made again";
}

// Mesa hands out the old names again in a new context: nothing held from the old one may be
// deleted or reused through the bookkeeping.
TEST_F(EditorSession, AfterTheContextIsReplacedNoLiveTextureIsDeletedAndNewTexturesGetNewUndoFiles) {
  // A fresh context and editor, so that the tiles get the first names a context hands out.
  replaceContext();
  replaceEditor();
  ImageSplit* image = loadImage(600, 300, PhotoEditorImageTransform::KNone);
  const std::vector<uint8_t> pixels = readImage(*image);
  const std::vector<int> oldUndoFiles(image->texture_presave_index, image->texture_presave_index + 2);
  std::vector<unsigned> oldNames(image->m_texture_arr, image->m_texture_arr + 2);
  // The draw buffer's texture joins the tile names, because the new context hands out that name
  // again too.
  oldNames.push_back(PhotoEditorDrawBufferTestApi::drawBufferTexture(PhotoEditorImplTestApi::drawBuffer(editor())));
  // The same 1x1 stub loader as above, so resource 0 gets a texture in the old context.
  ui().textureLoader = [](const std::string&, int* width, int* height, int) {
    *width = *height = 1;
    const uint8_t pixel[4] = {1, 2, 3, 4};
    return algotest::MyGL::createRGBATexture(1, 1, pixel);
  };
  const unsigned resource =
      getResourceManager()->getTexture(static_cast<PhotoEditorResourceTextures::ResourceTextures>(0), nullptr,
                                       nullptr, false);

  replaceContext();
  // The recreate rebuilds the tiles from their undo files, giving two textures.
  editor().recreateGLResources();
  EXPECT_EQ(readImage(*image), pixels) << "the tiles came back from their undo files";
  EXPECT_EQ(editor().getTextureCount(), 2);
  std::vector<unsigned> newNames(image->m_texture_arr, image->m_texture_arr + 2);
  const unsigned drawBuffer =
      PhotoEditorDrawBufferTestApi::drawBufferTexture(PhotoEditorImplTestApi::drawBuffer(editor()));
  newNames.push_back(drawBuffer);
  std::sort(oldNames.begin(), oldNames.end());
  std::sort(newNames.begin(), newNames.end());
  // Sorted because only the set of names has to match, not which holder gets which name.
  ASSERT_EQ(newNames, oldNames) << "the new context hands out the same names again";

  const std::vector<uint8_t> livePixels = patternPixels(512, 512, 9);
  // A texture made in the new context, whose name may match one the bookkeeping held before.
  unsigned live = editor().allocTextureWithData(512, const_cast<uint8_t*>(livePixels.data()));
  int undoFile = editor().saveTextureToUndoFile(live, 512, nullptr);
  // Its undo file must be new, not a link from the old context's bookkeeping.
  EXPECT_THAT(oldUndoFiles, testing::Not(testing::Contains(undoFile))) << "no stale link to an old undo file";
  EXPECT_EQ(store.blobs[undoFile], livePixels);

  // Clearing the layers releases the tiles; the draw buffer and the live texture must survive, and
  // so must the live texture's pixels.
  editor().getLayerArray()->clear();
  EXPECT_TRUE(glIsTexture(drawBuffer)) << "the draw buffer of the new context is alive";
  EXPECT_EQ(readTexture(live, 512), livePixels);

  // The resource manager forgot its texture of the old context: releasing the editor's GL
  // resources leaves a new texture of the same name alone.
  std::vector<unsigned> others;
  // Textures are made until the new context reuses the resource's old name, with a limit of 64
  // attempts.
  while (!glIsTexture(resource) && others.size() < 64)
    others.push_back(algotest::MyGL::createRGBATexture(1, 1, livePixels.data()));
  ASSERT_TRUE(glIsTexture(resource)) << "the new context reuses the name";
  ASSERT_NE(resource, drawBuffer) << "the draw buffer's own texture goes with the GL resources";
  // The resource manager no longer lists that name, so this release leaves the unrelated texture
  // alone.
  editor().releaseGLResources();
  EXPECT_TRUE(glIsTexture(resource));
  if (!others.empty()) glDeleteTextures(static_cast<GLsizei>(others.size()), others.data());
  // The test gives back the references it took, so teardown's texture count can reach 0.
  editor().releaseTextureReference(live);
  editor().releaseUndoFileReference(undoFile);
  // The tiles' undo files were released when the layers were cleared, so their counts carried over
  // from the old context.
  for (int old : oldUndoFiles) EXPECT_EQ(store.blobs.count(old), 0u) << "undo-file counts survive the context";
}

}  // namespace
}  // namespace mendora_test
