// The engine's user interface installed in the real editor: what it reads back from the editor,
// and the active-menu notice that holds the engine until the main thread has shown it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "OpenGL/Tools/UserInterface/MendoraUserInterface.h"
#include "tests/support/DefaultRootMenu.h"
#include "Retouch/Sources/UserInterface/RetouchMainView.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/RunLoop.h"
#include "tests/support/GLTest.h"
#include "tests/support/TestPhotoEditor.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

// The editing screen's two answers these tests read; every other message is ignored.
class MenuWatchingView : public RetouchMainView {
 public:
  std::atomic<int> shownMenu{-1};
  std::atomic<bool> shownOnMainThread{false};
  std::atomic<int> brushSize{-1};

  void activeMenuChanged(int menu) override {
    shownOnMainThread = platform::RunLoop::isMainThread();
    shownMenu = menu;
  }
  void onEditToolChanged(int, int size) override { brushSize = size; }

  void setUndoEnabled(bool) override {}
  void setRedoEnabled(bool) override {}
  bool canSwitchToMenu(int) override { return true; }
  void onApplyChangesFinished() override {}
  void updateSlidersMaxSize() override {}
  void notifyZoomChanged() override {}
  void setImageOpenedState(bool) override {}
  void hideWorkPanelsOnStartDraw() override {}
  void handleOnFinishDrawing() override {}
  void createNewBackgroundThread(const BackgroundAction&) override {}
  void createNewBackgroundThreadWithGlContext(const BackgroundAction&) override {}
  void displayProcessingWaitCursor() override {}
  void removeWaitCursor() override {}
  void notifyProgress(double) override {}
  void startAnimation() override {}
  void stopAnimation() override {}
  void onChangeNotSavedDiskFull() override {}
  void onChangeCannotBeUndone() override {}
  std::shared_ptr<ImageProvider> imageProvider() override { return nullptr; }
  void setImageProvider(std::shared_ptr<ImageProvider>) override {}
};

class MendoraUserInterfaceEditorTest : public mendora_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    g_RetouchMainView = &view;
    editor = std::make_unique<mendora_test::TestPhotoEditor>();
    editor->editor.setUserInterface(MendoraUserInterface::createUserInterface());
  }
  void TearDown() override {
    editor.reset();
    g_RetouchMainView = nullptr;
    GLTest::TearDown();
  }

  testsupport::VirtualMainRunLoop mainLoop;
  MenuWatchingView view;
  std::unique_ptr<mendora_test::TestPhotoEditor> editor;
};

TEST_F(MendoraUserInterfaceEditorTest, ActiveMenuNoticeFromAWorkerReturnsAtOnceAndReachesTheMainThread) {
  // A job reports a switch from inside its scope: it must not wait there for the main thread.
  std::thread worker([&] { editor->editor.getUserInterface()->onActiveMenuChanged(); });
  worker.join();
  EXPECT_LT(view.shownMenu.load(), 0);
  while (view.shownMenu.load() < 0) {
    mainLoop.loop.runPending();
    std::this_thread::yield();
  }
  EXPECT_EQ(view.shownMenu.load(), static_cast<int>(editor->editor.getActiveMenu()));
  EXPECT_TRUE(view.shownOnMainThread.load());
}

TEST_F(MendoraUserInterfaceEditorTest, EditToolChangeWithoutABrushReportsSizeZero) {
  editor->editor.getUserInterface()->onEditToolChanged(64);
  EXPECT_EQ(view.brushSize.load(), 0);
}

}  // namespace
