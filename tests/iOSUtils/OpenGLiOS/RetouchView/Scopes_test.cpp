// The locking rule: scopes hold the view lock, the GL mutex and the context together and nest; main-thread work waits in order while a job holds them.
#include "RetouchViewTest.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"

#include <gmock/gmock.h>

#include <future>
#include <stdexcept>
#include <thread>

namespace mendora_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// While the job's scope is held, queued calls wait even across 50 ms of ticks; once it is
// released, the next call drains the queue first and then runs itself, all before performInScope
// returns.
TEST_F(RetouchViewTest, MainThreadWorkWaitsInOrderWhileAJobHoldsTheLocksAndRunsWhenItsScopeEnds) {
  std::vector<std::string> ran;
  // Each closure copies its own name and records whether the view's context was current when it
  // ran.
  auto work = [&](std::string name) {
    return [&ran, name, this] {
      ran.push_back(name + (view->context().isCurrent() ? " in scope" : " without the context"));
    };
  };
  HeldScope job(*view);
  view->performInScope(work("first"));
  view->performInScope(work("second"));
  loop.advance(0.05);
  EXPECT_THAT(ran, IsEmpty());
  EXPECT_EQ(view->pendingScopedWork(), 2u);

  job.release();
  view->performInScope(work("third"));
  EXPECT_THAT(ran, ElementsAre("first in scope", "second in scope", "third in scope"))
      << "a call made while others wait goes behind them";
  EXPECT_FALSE(view->context().isCurrent()) << "the context goes with the scope";

  HeldScope another(*view);
  view->performInScope(work("fourth"));
  another.release();
  // Nothing calls performInScope after this release, so the work runs only when the run loop
  // handles what the end of the scope posted.
  loop.loop.runPending();
  EXPECT_EQ(ran.back(), "fourth in scope") << "the end of the job's scope sends for the queue";
}

// Another thread takes only the GL mutex, not the view lock; the queued call stays waiting while
// it is held and runs on the first loop advance after the thread lets go.
TEST_F(RetouchViewTest, WorkWaitingForTheGLMutexAloneRunsWhenTheMainThreadLooksAgain) {
  std::promise<void> held;
  std::promise<void> done;
  std::thread engineWork([&] {
    GLViewLockScope glMutex;
    held.set_value();
    done.get_future().wait();
  });
  held.get_future().wait();
  bool ran = false;
  view->performInScope([&] { ran = true; });
  loop.advance(0.01);
  EXPECT_FALSE(ran);
  done.set_value();
  // Joining first makes sure the mutex is free before the loop looks again.
  engineWork.join();
  loop.advance(0.01);
  EXPECT_TRUE(ran);
}

TEST_F(RetouchViewTest, ScopesNestOnOneThreadAndAnotherThreadWaitsForTheOutermost) {
  std::promise<void> innerEnded;
  std::promise<void> outerMayEnd;
  std::atomic<bool> outerEnded{false};
  std::thread job([&] {
    OpenGLRetouchView::Scope outer = view->blockingScope();
    {
      OpenGLRetouchView::Scope inner = view->blockingScope();
      EXPECT_TRUE(view->tryScope().isHeld());
      bool ranAtOnce = false;
      view->performInScope([&] { ranAtOnce = true; });
      EXPECT_TRUE(ranAtOnce) << "a job's own calls run at once inside its scope";
    }
    EXPECT_TRUE(view->context().isCurrent()) << "the inner scope's end leaves the outer one";
    innerEnded.set_value();
    outerMayEnd.get_future().wait();
    // Set before the outer scope's destructor runs, so the second job reads true only if it got
    // its scope after that destructor.
    outerEnded = true;
  });
  innerEnded.get_future().wait();
  // Started only after the inner scope ended, so it can be waiting on the outer scope alone.
  std::thread second([&] {
    OpenGLRetouchView::Scope scope = view->blockingScope();
    EXPECT_TRUE(outerEnded) << "the second job waited for the first one's outermost scope";
    EXPECT_TRUE(view->context().isCurrent());
  });
  outerMayEnd.set_value();
  job.join();
  second.join();
}

TEST_F(RetouchViewTest, WorkThatThrowsEndsItsScopeAndQueuedWorkAfterItStillRuns) {
  EXPECT_THROW(view->performInScope([] { throw std::runtime_error("refused"); }), std::runtime_error);
  // Checked from another thread, because on this thread a scope would nest and be granted even if
  // the throw had left one held.
  EXPECT_TRUE(std::async(std::launch::async, [&] { return view->tryScope().isHeld(); }).get());

  std::vector<int> ran;
  {
    HeldScope job(*view);
    view->performInScope([] { throw std::runtime_error("disk full"); });
    view->performInScope([&] { ran.push_back(2); });
    // Capture starts before the held scope ends, so the failure logged when the queue later runs
    // is caught.
    testing::internal::CaptureStderr();
  }
  loop.loop.runPending();
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Queued editor work failed: disk full"));
  EXPECT_THAT(ran, ElementsAre(2));
}

}  // namespace
}  // namespace mendora_test
