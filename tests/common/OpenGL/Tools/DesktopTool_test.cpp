// The desktop tool: opened images, small originals, the original view, its actions and the image history.
#include "ToolTest.h"
#include <gmock/gmock.h>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorImage.h"
#include "OpenGL/PhotoEditor/PhotoEditorImageArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "OpenGL/Tools/DesktopPhotoEditorTool.h"
#include "OpenGL/Tools/ImageSplitHandles.h"
#include "../../Sessions/SessionManagerTestApi.h"
#include "../PhotoEditor/SessionText.h"

#include <cstdlib>
#include <memory>

namespace mendora_test {
namespace {

class DesktopTool : public ToolTest {
 protected:
  DesktopPhotoEditorTool& desktop() { return *dynamic_cast<DesktopPhotoEditorTool*>(editor().getDesktopTool()); }
  PhotoEditorImage& currentImage() { return *desktop().images().getCurrentImage(); }
  UndoRedoQueue& queue() { return *currentImage().undo_redo; }
  // Paints a square of one colour into the current layer and applies it as a named change.
  void paintAndApply(const std::string& name, uint8_t shade) {
    std::vector<uint8_t> square(16 * 16 * 4, shade);
    editor().getCurrentLayer()->getImageSplit()->setPixelsInRect(square.data(), 10, 10, 16, 16, 0, false, nullptr,
                                                                 false);
    editor().applyChanges(name, 0, 0);
  }
  std::string historyName(int index) {
    std::string name;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    editor().getHistoryItem(index, name, pixels, width, height);
    std::free(pixels);
    return name;
  }
};

TEST_F(DesktopTool, AnOpenedImageBecomesTheCurrentImageWithItsOriginalAsFirstHistoryItem) {
  openImage(300, 200);
  ASSERT_EQ(desktop().images().getNumImages(), 1);
  EXPECT_EQ(currentImage().layers, editor().getLayerArray()) << "the current image's layers are the editor's";
  EXPECT_EQ(editor().getNumHistoryItems(), 1);
  EXPECT_EQ(historyName(0), "Original");
  // The queue maps no position to a state while it has no records.
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), -1);
  EXPECT_EQ(desktop().getGlobalHistoryIndex(), 0);
}

TEST_F(DesktopTool, SmallOriginalIsACopyOrAReducedRenderingByTheDeviceSide) {
  struct Case {
    int deviceType;
    int width, height;
    int smallWidth, smallHeight;
    bool ownTiles;
  };
  for (const Case& c : {Case{0, 1500, 1000, 1500, 1000, true}, Case{5, 1500, 1000, 1023, 682, false},
                        Case{5, 800, 1200, 682, 1023, false}}) {
    SCOPED_TRACE(testing::Message() << c.deviceType << " " << c.width << "x" << c.height);
    tools().setDeviceType(c.deviceType);
    openImage(c.width, c.height);
    ImageSplit* small = currentImage().small_orig_image.get();
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->image_width, c.smallWidth);
    EXPECT_EQ(small->image_height, c.smallHeight);
    EXPECT_EQ(currentImage().orig_width, c.width);
    EXPECT_EQ(currentImage().orig_height, c.height);
    ImageSplit* image = editor().getCurrentLayer()->getImageSplit();
    EXPECT_EQ(small->m_texture_arr[0] == image->m_texture_arr[0], c.ownTiles);
    EXPECT_EQ(small->m_texture_arr[0] == 0, c.deviceType == 5) << "device type 5 drops the textures once saved";
    EXPECT_GT(small->texture_presave_index[0], 0) << "the small original has its undo files";
  }
}

// A user interface that does not know the code answers no value, the largest double: the side
// is then the default one, never that number turned into an int.
TEST_F(DesktopTool, WithoutASideFromTheUserInterfaceTheSmallOriginalHasTheDefaultSide) {
  tools().unansweredCodes = {144};
  openImage(3000, 2000);
  ImageSplit* small = currentImage().small_orig_image.get();
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->image_width, 2045);
  EXPECT_EQ(small->image_height, 1363);
}

TEST_F(DesktopTool, OriginalViewUsesTheSmallOriginalOnlyWhenItIsDetailedEnough) {
  tools().setDeviceType(5);
  openImage(1500, 1000);
  const struct {
    float scale;
    bool force;
    int shownWidth;
  } cases[] = {{0.9f, false, 1023}, {1.0f, false, 1500}, {0.9f, true, 1500}, {0.5f, false, 1023}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    editor().setImageScale(c.scale, false);
    editor().doAction(66, 1, c.force ? 1 : 0);
    PhotoEditorLayerArray* original = editor().getOriginalLayerArray();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->getLayer(0)->getImageSplit()->image_width, c.shownWidth);
    editor().doAction(66, 0, 0);
    EXPECT_EQ(editor().getOriginalLayerArray(), nullptr);
  }
}

TEST_F(DesktopTool, NamedChangesBecomeHistoryItemsThatCanBeRevisited) {
  openImage(300, 200);
  paintAndApply("Dark", 20);
  paintAndApply("Light", 230);
  ASSERT_EQ(editor().getNumHistoryItems(), 3);
  EXPECT_EQ(historyName(1), "Dark");
  EXPECT_EQ(historyName(2), "Light");
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), 2);
  EXPECT_GT(editor().doAction(153, 0, 0), 0) << "the history's undo files take room on disk";

  editor().revertToHistoryItem(1);
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), 1);
  editor().doAction(187, 1, 0);
  EXPECT_TRUE(desktop().keepsPosition());
  editor().doAction(187, 2, 0);
  EXPECT_TRUE(desktop().keepsPosition()) << "only 0 and 1 change the flag";
  editor().doAction(187, 0, 0);
  EXPECT_FALSE(desktop().keepsPosition());

  editor().doAction(188, 0, 0);
  EXPECT_EQ(queue().getUndoPosition(), 0);
  editor().doAction(188, 2, 0);
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), 2);
  const int position = queue().getUndoPosition();
  editor().doAction(188, 7, 0);
  EXPECT_EQ(queue().getUndoPosition(), position) << "an index without a state changes nothing";
  editor().doAction(188, 1, 0);

  // Without the keep-position flag a new change goes after every record, keeping the others.
  paintAndApply("Again", 90);
  EXPECT_EQ(editor().getNumHistoryItems(), 4);
  EXPECT_EQ(historyName(3), "Again");
}

TEST_F(DesktopTool, WithHistoryOffAChangeOnlySavesTheTilesUndoFiles) {
  openImage(300, 200);
  tools().programSettings[4] = 0;
  ImageSplit* image = editor().getCurrentLayer()->getImageSplit();
  image->texture_presave_index[0] = 0;
  const int blobs = ui().count("saveUndoData");
  paintAndApply("Ignored", 50);
  EXPECT_EQ(editor().getNumHistoryItems(), 1);
  EXPECT_GT(ui().count("saveUndoData"), blobs);
  EXPECT_GT(image->texture_presave_index[0], 0);
}

TEST_F(DesktopTool, HistoryRequestsWithoutAnImage) {
  std::unique_ptr<DesktopPhotoEditorTool> tool(new DesktopPhotoEditorTool());
  std::string name = "unchanged";
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  EXPECT_EQ(tool->getNumHistoryItems(), 0);
  EXPECT_EQ(tool->getCurrentHistoryItemIndex(), -1);
  EXPECT_FALSE(tool->getHistoryItemData(0, name, pixels, width, height));
  EXPECT_EQ(tool->doToolAction(153, 0, 0), 0);
  EXPECT_EQ(tool->doToolAction(999, 0, 0), 0) << "codes the desktop does not know answer 0";
}

TEST_F(DesktopTool, ImagesArriveByRegisteredHandleOnly) {
  openImage(300, 200);
  ImageSplit* current = editor().getCurrentLayer()->getImageSplit();
  EXPECT_EQ(editor().doAction(60, 123456, 0), 0);
  EXPECT_EQ(editor().doAction(60, reinterpret_cast<uintptr_t>(current), 0), 0) << "an address is no handle";
  EXPECT_EQ(desktop().images().getNumImages(), 1);

  ImageSplit second(120, 80, 512);
  std::vector<uint8_t> pixels(120 * 80 * 4, 77);
  second.setPixelsInRect(pixels.data(), 0, 0, 120, 80, 0, false, nullptr, false);
  const int handle = image_split_handles::registerSplit(&second);
  EXPECT_EQ(editor().doAction(60, handle, 0), 0);
  image_split_handles::unregisterSplit(handle);
  ASSERT_EQ(desktop().images().getNumImages(), 2);
  EXPECT_EQ(desktop().images().getCurrentImageIndex(), 0) << "the new image is not made current";
  EXPECT_EQ(editor().getCurrentLayer()->getImageSplit(), current);
  PhotoEditorImage* added = desktop().images().getImage(1);
  EXPECT_EQ(added->id, 1);
  EXPECT_EQ(added->layers->getCanvasWidth(), 120);
  ASSERT_NE(added->small_orig_image, nullptr);
  EXPECT_EQ(added->small_orig_image->image_width, 120);
  EXPECT_EQ(image_split_handles::findSplit(handle), nullptr);
}

}  // namespace
}  // namespace mendora_test

namespace mendora_test {
namespace {

TEST_F(DesktopTool, TheDesktopWithItsHistoryComesBackFromTheSession) {
  openImage(300, 200);
  paintAndApply("Dark", 20);
  paintAndApply("Light", 230);
  editor().revertToHistoryItem(1);
  const std::string text = writeSession("PhotoEditor", editor());
  restartEditor();
  ASSERT_TRUE(readSession(text, "PhotoEditor", editor()));
  ASSERT_NE(editor().getDesktopTool(), nullptr);
  ASSERT_EQ(desktop().images().getNumImages(), 1);
  EXPECT_EQ(desktop().images().getImage(0)->layers, editor().getLayerArray())
      << "the current image shares the editor's layers again";
  ASSERT_EQ(editor().getNumHistoryItems(), 3);
  EXPECT_EQ(historyName(2), "Light");
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), 1);
  std::vector<uint8_t> pixel(4);
  editor().getCurrentLayer()->getImageSplit()->getPixelsInRect(pixel.data(), 12, 12, 1, 1, 0, true);
  EXPECT_EQ(pixel, std::vector<uint8_t>(4, 20));
  editor().revertToHistoryItem(2);
  editor().getCurrentLayer()->getImageSplit()->getPixelsInRect(pixel.data(), 12, 12, 1, 1, 0, true);
  EXPECT_EQ(pixel, std::vector<uint8_t>(4, 230)) << "the restored queue is bound to the restored desktop";
}

}  // namespace
}  // namespace mendora_test

namespace mendora_test {
namespace {

// A damaged session in which an image other than the current one names the editor's layers leaves
// that image without layers: it would otherwise delete the editor's layers with itself.
TEST_F(DesktopTool, OnlyTheCurrentImageOfASessionSharesTheEditorsLayers) {
  openImage(300, 200);
  ImageSplit second(120, 80, 512);
  const int handle = image_split_handles::registerSplit(&second);
  EXPECT_EQ(editor().doAction(60, handle, 0), 0);
  image_split_handles::unregisterSplit(handle);
  ASSERT_EQ(desktop().images().getNumImages(), 2);
  std::string text = writeSession("PhotoEditor", editor());
  // The second image's layers get the id of the editor's.
  const std::string idAttribute = "type=\"PhotoEditorLayerArrayImpl\" id=\"";
  const size_t editorLayers = text.find("name=\"layer_array\" " + idAttribute);
  const size_t secondLayers = text.rfind("name=\"layers\" " + idAttribute);
  ASSERT_NE(editorLayers, std::string::npos) << text;
  ASSERT_NE(secondLayers, std::string::npos) << text;
  const auto idAt = [&](size_t element) { return text.find(idAttribute, element) + idAttribute.size(); };
  const std::string editorId = text.substr(idAt(editorLayers), text.find('"', idAt(editorLayers)) - idAt(editorLayers));
  text.replace(idAt(secondLayers), text.find('"', idAt(secondLayers)) - idAt(secondLayers), editorId);
  restartEditor();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(readSession(text, "PhotoEditor", editor()));
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("Image 1 of 2 names the editor's layers, which only the current image 0 shares"));
  ASSERT_EQ(desktop().images().getNumImages(), 2);
  EXPECT_EQ(desktop().images().getImage(0)->layers, editor().getLayerArray());
  EXPECT_EQ(desktop().images().getImage(1)->layers, nullptr);
}

// The original view needs the history's initial layers: a last session without them is refused
// at restore, and the view still asks for them before use.
TEST_F(DesktopTool, ALastSessionWithoutInitialLayersIsRefusedAndTheOriginalViewSurvivesIt) {
  // A launch over this test's store: its sessions start here.
  SessionManagerTestApi::reset();
  openImage(300, 200);
  paintAndApply("Dark", 20);
  const int session = store().getActiveSession();
  ASSERT_GT(session, 0);
  std::string& main = store().sessions[session]["main.xml"];
  // The image's history is the last one of the document (the desktop tool's own comes first).
  const std::string initial = "name=\"initial_layer_array\"";
  ASSERT_NE(main.rfind(initial), std::string::npos) << main;
  main.replace(main.rfind(initial), initial.size(), "name=\"lost_layer_array\"");
  store().lastSessionId = session;

  // The next launch.
  restartEditor();
  SessionManagerTestApi::reset();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(getSessionManager()->restoreLastSession());
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("has no history with initial layers"));

  ASSERT_EQ(editor().getDesktopTool(), activeTool());
  testing::internal::CaptureStderr();
  editor().doAction(66, 1, 1);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("its original cannot be shown"));
  EXPECT_EQ(editor().getOriginalLayerArray(), nullptr);
}

// A load stores the new layer's undo files, then the desktop's small original and first history
// step. Wherever the store starts refusing, the load fails as a whole: the previous image with
// its desktop, history and menu stays, and the caller's tiles are the caller's alone again.
TEST_F(DesktopTool, ALoadWhoseSmallOriginalTheStoreRefusesLeavesThePreviousImageAndItsHistory) {
  // Three tiles; on device type 5 the small original is a reduced rendering with tiles of its own.
  tools().setDeviceType(5);
  const auto newImage = [] {
    auto split = std::make_unique<ImageSplit>(1100, 40, 512);
    std::vector<uint8_t> pixels(1100 * 40 * 4, 90);
    split->setPixelsInRect(pixels.data(), 0, 0, 1100, 40, 0, false, nullptr, false);
    return split;
  };
  const auto openWithHistory = [this] {
    openImage(40, 30);
    paintAndApply("Dark", 20);
  };
  // A load that succeeds stores the layer's three tiles, the small original's two and the first
  // step's thumbnail. The thumbnail is optional (refused, the step has no picture); the others are not.
  openWithHistory();
  const int savesBefore = store().saves;
  {
    auto split = newImage();
    editor().onNewImageLoaded(split.get(), PhotoEditorImageTransform::KNone);
    split->discardTexturesAndUndoFiles();
  }
  ASSERT_EQ(store().saves - savesBefore, 3 + 2 + 1);

  for (const int accepted : {3, 4}) {
    SCOPED_TRACE(testing::Message() << accepted << " saves accepted");
    openWithHistory();
    PhotoEditorTool* desktopBefore = editor().getDesktopTool();
    PhotoEditorLayer* layer = editor().getCurrentLayer();
    const int history = editor().getNumHistoryItems();
    auto split = newImage();
    store().savesBeforeRefusal = accepted;
    EXPECT_THROW(editor().onNewImageLoaded(split.get(), PhotoEditorImageTransform::KNone), PEDiskSpaceError);
    store().savesBeforeRefusal = -1;

    EXPECT_EQ(editor().getDesktopTool(), desktopBefore);
    EXPECT_EQ(activeTool(), desktopTool());
    EXPECT_EQ(editor().getActiveMenu(), KMenuDesktop);
    EXPECT_EQ(editor().getCurrentLayer(), layer);
    EXPECT_EQ(editor().getImageWidth(), 40);
    EXPECT_EQ(editor().getNumHistoryItems(), history);
    EXPECT_EQ(historyName(history - 1), "Dark");
    EXPECT_EQ(desktop().images().getNumImages(), 1);
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(editor().getTextureRefCounter(split->getTileTexture(0, column)), 1)
          << "the caller's tile " << column << " is its own";
    split->releaseTexturesAndUndoFiles();
  }
}

TEST_F(DesktopTool, WithoutAnImageApplyingSavesTheSessionAndCleaningDoesNothing) {
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  ASSERT_EQ(desktop().images().getNumImages(), 0);
  store().sessions.clear();
  editor().applyChanges("Nothing to record", 0, 0);
  EXPECT_FALSE(store().sessions[store().getActiveSession()]["main.xml"].empty()) << "the session was saved";
  editor().cleanHistory();
  EXPECT_EQ(editor().getNumHistoryItems(), 0);
  EXPECT_EQ(editor().getCurrentHistoryItemIndex(), -1);
  editor().onUndo();
  EXPECT_EQ(ui().calls().back(), "setUndoRedoEnabled 0 0");
}

}  // namespace
}  // namespace mendora_test
