// The editing view's own calls into the engine meeting an engine failure: the memory alert, and the view goes on.
#include "EditingScreenTest.h"

#include <chrono>
#include <future>
#include <thread>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"

namespace editing_screen_test {
namespace {

// A touch handled at once, or queued while a job held the locks and run from the queue later.
class TouchFailures : public EditingScreenTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    EditingScreenTest::SetUp();
    ASSERT_TRUE(startInRemovalMenu());
  }
  void TearDown() override {
    EditingScreenTest::TearDown();
    // The store's writer has ended when the process does (these may be the binary's last tests).
    UndoDataManager::flushCache(true);
  }
  void touch(EGLTouchType type) { screen->retouchView()->touchModel(1, 100, 100, type, mainLoop.clock.now()); }
};

TEST_P(TouchFailures, AMemoryErrorFromATouchShowsTheMemoryAlertAndTouchesGoOn) {
  const bool queued = GetParam();
  toolCallHook = [](const std::string& call) {
    if (call.rfind("onTouch 100 100 0 ", 0) == 0) throw PEMemoryError();
  };
  std::promise<void> jobHolds;
  std::promise<void> jobMayEnd;
  std::thread job;
  if (queued) {
    job = std::thread([&] {
      OpenGLRetouchView::Scope scope = screen->retouchView()->blockingScope();
      jobHolds.set_value();
      jobMayEnd.get_future().wait();
    });
    jobHolds.get_future().wait();
  }
  touch(KTouchBegan);
  if (queued) {
    EXPECT_EQ(screen->retouchView()->pendingScopedWork(), 1u);
    jobMayEnd.set_value();
    job.join();
  }
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(presentedAlert(), RetouchViewController::KNotEnoughMemoryText);
  touch(KTouchEnded);
  ASSERT_TRUE(pumpUntilIdle());
  toolCallHook = nullptr;
  EXPECT_EQ(takeToolCalls({"onTouch"}).size(), 2u) << "the touch after the failure reaches the engine too";
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndQueued, TouchFailures, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Queued" : "AtOnce"; });

}  // namespace
}  // namespace editing_screen_test
