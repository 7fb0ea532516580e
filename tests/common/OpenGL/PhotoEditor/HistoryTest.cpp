// The fixture of history tests: the real editor with image layers and the test tool on the headless context.
#include "HistoryTest.h"

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "Sessions/SerializeFactory.h"

namespace mendora_test {

// Adds the factory of the test tool's state to the editor's session types. The static object stays
// alive for the whole process.
void registerHistoryTestSessionTypes() {
  registerPhotoEditorSessionTypes();
  static TSerializeObjectFactory<HistoryTestToolState> toolStates;
  getSerializeFactory()->addFactory(&toolStates);
}

// The pattern is drawn into a separate image of test-size tiles and saved to undo files before its
// textures are copied and registered into the new layer. The layer goes at the end, and the canvas
// takes the image's size.
ImageSplitLayer* addImageLayer(PhotoEditorImpl& editor, int width, int height, int seed) {
  auto* layer = new ImageSplitLayer(-1);
  ImageSplit image(width, height, KTestTileSize);
  std::vector<uint8_t> pixels = patternPixels(width, height, seed);
  image.setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
  image.saveUndoFiles(0, 0);
  layer->getImageSplit()->copyAndRegisterTextures(image);
  PhotoEditorLayerArray* layers = editor.getLayerArray();
  layers->insertLayer(layer, layers->getNumLayers());
  layers->setCanvasSize(width, height);
  return layer;
}

// A failed flatten is recorded as a test failure, but the buffer is still returned, so comparisons
// go on.
std::vector<uint8_t> flattened(PhotoEditorImpl& editor) {
  const int width = editor.getImageWidth(), height = editor.getImageHeight();
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  EXPECT_TRUE(editor.saveLayersToImage(0, 0, width, height, pixels.data(), -1, -1, 0));
  return pixels;
}

void HistoryTest::SetUpTestSuite() { registerHistoryTestSessionTypes(); }

void HistoryTest::SetUp() {
  GLTest::SetUp();
  // After a fatal failure the editor is never made, and TearDown then skips its checks.
  if (HasFatalFailure()) return;
  // Flattening the layers draws with the numbered programs.
  g_programs.init();
  m_editor.emplace();
}

void HistoryTest::TearDown() {
  if (m_editor) {
    // Clearing the layers first drops their references, so any texture or undo file still held
    // afterwards has leaked.
    editor().getLayerArray()->clear();
    EXPECT_EQ(editor().getTextureCount(), 0) << "texture references left behind";
    EXPECT_TRUE(store().blobs.empty()) << store().blobs.size() << " undo files outlived every holder";
    // Every undo file must also have been deleted exactly once over the test.
    for (const auto& [file, times] : deletionsSince(0)) EXPECT_EQ(times, 1) << "undo file " << file;
  }
  m_editor.reset();
  GLTest::TearDown();
}

void HistoryTest::paint(int layer, int x, int y, int width, int height, int seed) {
  std::vector<uint8_t> pixels = patternPixels(width, height, seed);
  editor().getLayer(layer)->getImageSplit()->setPixelsInRect(pixels.data(), x, y, width, height, 0, false, nullptr,
                                                              false);
}

std::vector<uint8_t> HistoryTest::pixelsOf(int layer) {
  const ImageSplit& image = *editor().getLayer(layer)->getImageSplit();
  std::vector<uint8_t> pixels(static_cast<size_t>(image.image_width) * image.image_height * 4);
  image.getPixelsInRect(pixels.data(), 0, 0, image.image_width, image.image_height, 0, false);
  return pixels;
}

// How often each undo file id was deleted from position `mark` of the store's deletion list
// onwards.
std::map<int, int> HistoryTest::deletionsSince(size_t mark) const {
  std::map<int, int> deletions;
  for (size_t i = mark; i < m_editor->store.deleted.size(); ++i) ++deletions[m_editor->store.deleted[i]];
  return deletions;
}

}  // namespace mendora_test
