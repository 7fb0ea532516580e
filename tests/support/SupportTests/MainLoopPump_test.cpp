// Idle means the ended jobs' last steps have run too: a job hands its last step to the main loop
// just before it stops counting as running.
#include "tests/support/MainLoopPump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/VirtualMainRunLoop.h"

namespace {

struct EndedJob {
  testsupport::VirtualMainRunLoop mainLoop;
  std::atomic<int> running{0};
  bool lastStepRan = false;

  // A job that hands its last step to the main loop and has ended by the time this returns, the
  // step still queued.
  void runJobWhoseLastStep(bool startsMoreWork) {
    ++running;
    std::thread job([this, startsMoreWork] {
      mainLoop.loop.performOnMainThread(
          [this, startsMoreWork] {
            lastStepRan = true;
            if (startsMoreWork) ++running;
          },
          false);
      --running;
    });
    job.join();
  }
  bool idle() {
    return testsupport::idleAfterAPass(mainLoop.loop, [this] { return running == 0; });
  }
};

TEST(IdleAfterAPass, RunsTheLastStepAnEndedJobHandedOverBeforeItAnswers) {
  EndedJob ended;
  ended.runJobWhoseLastStep(false);
  EXPECT_TRUE(ended.idle());
  EXPECT_TRUE(ended.lastStepRan);
}

TEST(IdleAfterAPass, IsNotIdleWhenThatStepStartedMoreWork) {
  EndedJob ended;
  ended.runJobWhoseLastStep(true);
  EXPECT_FALSE(ended.idle());
  EXPECT_TRUE(ended.lastStepRan);
}

}  // namespace
