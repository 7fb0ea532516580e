// A full undo store under background layer recording: caught on its thread, reported once, no history step.
#include "BaseTestTool.h"
#include "ToolTest.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "OpenGL/Tools/PhotoEditorTools.h"

#include <memory>

namespace mendora_test {
namespace {

// Makes the test tool for the removal menu so that the editor routes the recording's actions to it.
class TestToolFactory : public PhotoEditorToolFactory {
 public:
  bool hasTool(EActiveMenu menu) const override { return menu == KMenuRemoval || menu <= KMenuStartScreen; }
  PhotoEditorTool* createTool(EActiveMenu menu) override {
    if (menu != KMenuRemoval) return createPhotoEditorTool(menu);
    last = new BaseTestTool();
    return last;
  }
  BaseTestTool* last = nullptr;
};

class ToolDiskFull : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    if (HasFatalFailure()) return;
    openImage(300, 200);
    m_previous = installPhotoEditorToolFactory(&factory);
    ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
    ASSERT_NE(factory.last, nullptr);
  }
  void TearDown() override {
    if (factory.last != nullptr) editor().switchToMenu(KMenuDesktop, true);
    installPhotoEditorToolFactory(m_previous);
    ToolTest::TearDown();
  }
  void paint(uint8_t shade) {
    std::vector<uint8_t> square(8 * 8 * 4, shade);
    editor().getCurrentLayer()->getImageSplit()->setPixelsInRect(square.data(), 40, 40, 8, 8, 0, false, nullptr, false);
  }

  TestToolFactory factory;
  PhotoEditorToolFactory* m_previous = nullptr;
};

TEST_F(ToolDiskFull, BackgroundRecordingOnAFullStoreRecordsNothingAndTellsTheUserOnce) {
  BaseTestTool& tool = *factory.last;
  paint(10);
  store().refuseSaves = true;
  tool.startAddChangedLayerActions(0.2, 0.8);
  tools().finishBackgroundWork();
  EXPECT_EQ(tool.m_undo_queue.getNumRecords(), 0) << "no history step without its undo files";
  EXPECT_EQ(ui().count("onChangeNotSavedDiskFull"), 1);

  store().refuseSaves = false;
  ui().clearCalls();
  tool.startAddChangedLayerActions(0.2, 0.8);
  tools().finishBackgroundWork();
  EXPECT_GT(tool.m_undo_queue.getNumRecords(), 0) << "once the store takes blobs again the change is recorded";
  EXPECT_EQ(ui().count("onChangeNotSavedDiskFull"), 0) << "the recorded change reports nothing";
  // The progress range travels packed in one number and comes back whole.
  const std::vector<double> progress = ui().progress();
  ASSERT_FALSE(progress.empty());
  for (double value : progress) {
    EXPECT_GE(value, 0.2);
    EXPECT_LE(value, 0.8);
  }
  EXPECT_DOUBLE_EQ(progress.back(), 0.8);
}

}  // namespace
}  // namespace mendora_test
