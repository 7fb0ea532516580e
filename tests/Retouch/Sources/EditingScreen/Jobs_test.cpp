// The editing screen's editing jobs: the removal chain, the engine's background actions, failures on the way.
#include "EditingScreenTest.h"

#include <chrono>
#include <future>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/RunLoop.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/ThreadGate.h"

#include <thread>

namespace editing_screen_test {
namespace {

using Calls = std::vector<std::string>;

class EditingJobs : public EditingScreenTest {
 protected:
  void SetUp() override {
    EditingScreenTest::SetUp();
    ASSERT_TRUE(startInRemovalMenu());
    removal = tools->lastMade.at(KMenuRemoval);
  }

  mendora_test::RecordingTool* removal = nullptr;
};

// The removal runs 32 on the main thread, 37 on a worker, 41 on the main thread; the wait cursor
// only shows when 32 reports something to remove, and 37 runs either way.
TEST_F(EditingJobs, TheRemovalChainCrossesThreadsInOrder) {
  size_t round = 0;
  for (const double pending : {1.0, 0.0}) {
    SCOPED_TRACE(pending);
    ++round;
    removal->actionAnswers[32] = pending;
    const size_t cursorsBefore = rootMenuCalls({"showProgressViewWithTitle"}).size();
    RootMenu::rootMenu().processImage();
    ASSERT_TRUE(pumpUntil([&] { return rootMenuCalls({"handleRetouchFinished"}).size() == round; }));
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(takeToolCalls({"doAction 32", "doAction 37", "doAction 41"}),
              (Calls{"doAction 32 0 0 (main)", "doAction 37 0 0 (worker)", "doAction 41 0 0 (main)"}));
    EXPECT_EQ(rootMenuCalls({"showProgressViewWithTitle"}).size() - cursorsBefore, pending != 0 ? 1u : 0u);
    EXPECT_FALSE(screen->retouchView()->isAnimating()) << "the engine restarts the timer, not the screen";
  }
}

TEST_F(EditingJobs, ARemovalEndingInTheBackgroundFinishesWhenTheApplicationIsBack) {
  removal->actionAnswers[32] = 1;
  screen->retouchView()->setIsApplicationInBackground(true);
  RootMenu::rootMenu().processImage();
  ASSERT_TRUE(pumpUntil([this] { return !takeToolCalls({"doAction 37"}).empty(); }));
  ASSERT_TRUE(pumpUntilIdle());
  mainLoop.advance(1);
  EXPECT_TRUE(takeToolCalls({"doAction 41"}).empty()) << "nothing is written while in the background";
  EXPECT_TRUE(rootMenuCalls({"handleRetouchFinished"}).empty());

  screen->retouchView()->setIsApplicationInBackground(false);
  screen->performAfterBackgroundAction();
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(takeToolCalls({"doAction 41"}), (Calls{"doAction 41 0 0 (main)"}));
  EXPECT_EQ(rootMenuCalls({"handleRetouchFinished"}).size(), 1u);
  screen->performAfterBackgroundAction();
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_TRUE(takeToolCalls({"doAction 41"}).empty()) << "the deferred step runs once";
}

// The engine's own background requests: the action on a worker (the GL variant inside the view's
// scope), the end action (when not 0) on the main thread; the GL variant blocks rotation until it
// ends.
TEST_F(EditingJobs, BackgroundActionsRunTheirEndActionOnlyWhenThereIsOne) {
  struct Case {
    BackgroundAction action;
    bool withGlContext;
    Calls expected;
  };
  const std::vector<Case> cases = {
      {{39, 1, 0, 39, 2, 0}, false, {"doAction 39 1 0 (worker)", "doAction 39 2 0 (main)"}},
      {{39, 1, 0, 0, 5, 6}, false, {"doAction 39 1 0 (worker)"}},
      {{177, 1, 0.25, 177, 0, 0}, true, {"doAction 177 1 0.25 (worker)", "doAction 177 0 0 (main)"}},
      {{177, 1, 0.25, 0, 0, 0}, true, {"doAction 177 1 0.25 (worker)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.front());
    if (c.withGlContext) {
      screen->createNewBackgroundThreadWithGlContext(c.action);
      EXPECT_FALSE(screen->canRotate());
    } else {
      screen->createNewBackgroundThread(c.action);
    }
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(takeToolCalls({"doAction 39", "doAction 177"}), c.expected);
    EXPECT_TRUE(screen->canRotate());
  }
}

// A tap's removal step (the variant without the GL context) runs its algorithm outside the view's
// scope: meanwhile the main thread takes the scope, so frames are drawn and touches handled.
TEST_F(EditingJobs, ATapStepLeavesTheLocksToTheMainThreadWhileItRuns) {
  std::promise<void> stepRuns;
  std::promise<void> stepMayEnd;
  std::shared_future<void> mayEnd = stepMayEnd.get_future().share();
  toolCallHook = [&](const std::string& call) {
    if (call.rfind("doAction 39 1 ", 0) != 0) return;
    stepRuns.set_value();
    mayEnd.wait_for(std::chrono::seconds(30));
  };
  screen->createNewBackgroundThread({39, 1, 0, 39, 2, 0});
  ASSERT_EQ(stepRuns.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_TRUE(screen->retouchView()->tryScope()) << "the step held the view's locks while it ran";
  stepMayEnd.set_value();
  ASSERT_TRUE(pumpUntilIdle());
  toolCallHook = nullptr;
  EXPECT_EQ(takeToolCalls({"doAction 39"}), (Calls{"doAction 39 1 0 (worker)", "doAction 39 2 0 (main)"}));
}

// A job that has just ended left its last step on the main loop, and the step starts another job:
// the screen is idle only once that step has run and the job it started has ended.
TEST_F(EditingJobs, NotIdleWhileTheStepAnEndedJobHandedOverWaits) {
  testsupport::ThreadGate stepMayEnd;
  toolCallHook = [pass = stepMayEnd.passage()](const std::string& call) {
    if (call.rfind("doAction 39 1 ", 0) == 0) pass();
  };
  platform::RunLoop::main().performOnMainThread([this] { screen->createNewBackgroundThread({39, 1, 0, 39, 2, 0}); },
                                                false);
  EXPECT_FALSE(idleAfterAPass()) << "idle while the handed-over step still waited";
  stepMayEnd.open();
  ASSERT_TRUE(pumpUntilIdle());
  toolCallHook = nullptr;
  EXPECT_EQ(takeToolCalls({"doAction 39"}), (Calls{"doAction 39 1 0 (worker)", "doAction 39 2 0 (main)"}));
}

// A job that ended before anyone pumped left its last step on the main loop: pumping until idle
// runs that step before it calls the screen idle.
TEST_F(EditingJobs, PumpingUntilIdleRunsTheStepAnEndedJobHandedOver) {
  screen->createNewBackgroundThread({39, 1, 0, 39, 2, 0});
  testsupport::LoadScaledDeadline deadline(std::chrono::seconds(30));
  while (screen->runningJobs() != 0 && !deadline.passed()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(screen->runningJobs(), 0) << "the job did not end within " << deadline.waitedSeconds() << " s";
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(takeToolCalls({"doAction 39"}), (Calls{"doAction 39 1 0 (worker)", "doAction 39 2 0 (main)"}))
      << "idle before the handed-over step ran";
}

// An engine failure inside a job ends its chain: the wait cursor goes, rotation is allowed, the
// timer runs again and an alert says why.
TEST_F(EditingJobs, AnEngineFailureInAJobEndsTheChainWithAnAlert) {
  removal->actionAnswers[32] = 1;
  failingAction = 37;
  RootMenu::rootMenu().processImage();
  ASSERT_TRUE(pumpUntil([this] { return !presentedAlert().empty(); }));
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(presentedAlert(), RetouchViewController::KDiskFullText);
  EXPECT_TRUE(takeToolCalls({"doAction 41"}).empty()) << "the chain stopped at the failure";
  EXPECT_EQ(rootMenuCalls({"showProgressViewWithTitle", "hideProgressView"}).back(), "hideProgressView");
  EXPECT_TRUE(screen->canRotate());
  EXPECT_TRUE(screen->retouchView()->isAnimating());
}

TEST_F(EditingJobs, AnEngineFailureOnTheMainThreadIsCaughtToo) {
  failingAction = 39;
  screen->createNewBackgroundThread({38, 0, 0, 39, 0, 0});
  ASSERT_TRUE(pumpUntil([this] { return !presentedAlert().empty(); }));
  EXPECT_EQ(presentedAlert(), RetouchViewController::KDiskFullText);
}

// A tool's background step refused its change because an undo file it reads is damaged; the
// engine tells it from that thread and the user reads why, not that the disk is full.
TEST_F(EditingJobs, AChangeRefusedForADamagedUndoFileSaysItCannotBeUndone) {
  std::thread worker([] { getPhotoEditor()->getUserInterface()->onChangeCannotBeUndone(); });
  worker.join();
  ASSERT_TRUE(pumpUntil([this] { return !presentedAlert().empty(); }));
  EXPECT_EQ(presentedAlert(), RetouchViewController::KCannotBeUndoneText);
}

}  // namespace
}  // namespace editing_screen_test
