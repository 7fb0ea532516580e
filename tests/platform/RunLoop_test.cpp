// Run loop on a virtual clock: timers fire on time, delayed performs are cancelled by key,
// work sent to the main thread keeps its order.
#include "platform/RunLoop.h"

#include <gtest/gtest.h>

#include "tests/support/VirtualMainRunLoop.h"

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::PerformRequest;

// Each test gets a main run loop on a virtual clock that starts at 100 seconds. advance moves the
// clock and runs whatever falls due, so dates are exact sums such as 100.5.
class RunLoopTest : public ::testing::Test {
 protected:
  void advance(double seconds) { main.advance(seconds); }

  testsupport::VirtualMainRunLoop main{100.0};
  platform::VirtualClock& clock = main.clock;
  platform::RunLoop& loop = main.loop;
  std::vector<std::string> log;
};

TEST_F(RunLoopTest, OneShotTimerFiresOnceAtItsDate) {
  // Scheduled at 100 with a 0.5 delay, the timer is due at 100.5. Advancing 0.49 leaves it
  // pending, and the next 0.01 fires it once and invalidates it.
  auto timer = loop.scheduleTimer(0.5, false, [&](platform::Timer&) { log.push_back("fired"); });
  advance(0.49);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(timer->isValid());
  advance(0.01);
  EXPECT_EQ(log, std::vector<std::string>{"fired"});
  EXPECT_FALSE(timer->isValid());
  advance(10);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(RunLoopTest, RepeatingTimerSkipsMissedFiringsAndStopsWhenInvalidatedInItsCallback) {
  std::vector<double> firedAt;
  loop.scheduleTimer(1.0, true, [&](platform::Timer& timer) {
    firedAt.push_back(clock.now());
    if (firedAt.size() == 3) timer.invalidate();
  });
  advance(1.0);
  advance(2.5);  // 102 and 103 were missed while the loop was busy: one firing, the next at 104
  advance(0.4);
  advance(0.1);
  advance(5);
  // Trace: the timer fires at 101. The jump to 103.5 fires it once, reading 103.5, and keeps the
  // original phase, so the next date is 104, not 104.5. At 103.9 it is too early. At 104 it fires
  // a third time and invalidates itself, so the last 5 seconds add nothing.
  EXPECT_EQ(firedAt, (std::vector<double>{101.0, 103.5, 104.0}));
}

TEST_F(RunLoopTest, TimersDueInOnePassFireByDateThenBySchedulingOrder) {
  loop.scheduleTimer(0.3, false, [&](platform::Timer&) { log.push_back("late"); });
  loop.scheduleTimer(0.1, false, [&](platform::Timer&) { log.push_back("early"); });
  loop.scheduleTimer(0.3, false, [&](platform::Timer&) { log.push_back("late, second"); });
  auto cancelled = loop.scheduleTimer(0.2, false, [&](platform::Timer&) { log.push_back("cancelled"); });
  cancelled->invalidate();
  // The 0.1 timer fires first. The two 0.3 timers share a date and fire in the order they were
  // scheduled. The invalidated 0.2 timer never runs.
  advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "late", "late, second"}));
}

TEST_F(RunLoopTest, TimerScheduledByACallbackWithNoDelayRunsInTheSamePendingRun) {
  loop.scheduleTimer(0.1, false, [&](platform::Timer&) {
    log.push_back("first");
    // A zero-delay timer made inside a callback is due at once and must fire before advance
    // returns, not on a later pass.
    loop.scheduleTimer(0, false, [&](platform::Timer&) { log.push_back("second"); });
  });
  advance(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RunLoopTest, CancellingAPerformMatchesTargetActionAndArgument) {
  int target = 0;
  int otherTarget = 0;
  // Cancelling matches target, action and argument together. The int64 1 and the string "1" count
  // as different arguments, and a different target never matches.
  const std::vector<PerformRequest> requests = {
      {&target, "hideMenu", {}},
      {&target, "hideMenu", int64_t{1}},
      {&target, "hideMenu", std::string("1")},
      {&target, "showMenu", {}},
      {&otherTarget, "hideMenu", {}},
  };
  for (const auto& request : requests) {
    loop.performAfterDelay(request, 0.3, [&, request] {
      log.push_back(request.action + (request.target == &target ? "" : " other") +
                    std::to_string(request.argument.index()));
    });
  }
  loop.cancelPreviousPerformRequests(PerformRequest{&target, "hideMenu", int64_t{1}});
  loop.cancelPreviousPerformRequests(PerformRequest{&target, "hideMenu", {}});
  advance(0.3);
  // The two cancels remove target's hideMenu requests with no argument and with the int64. The
  // log's digit is the argument's variant index, so the string request shows 3 and the rest show
  // 0.
  EXPECT_EQ(log, (std::vector<std::string>{"hideMenu3", "showMenu0", "hideMenu other0"}));
}

TEST_F(RunLoopTest, CancellingByTargetCancelsEveryActionOfThatTargetOnly) {
  int target = 0;
  int otherTarget = 0;
  loop.performAfterDelay({&target, "a", {}}, 0.1, [&] { log.push_back("a"); });
  loop.performAfterDelay({&target, "b", 2.5}, 0.2, [&] { log.push_back("b"); });
  loop.performAfterDelay({&otherTarget, "a", {}}, 0.1, [&] { log.push_back("other a"); });
  // Cancelling by target alone drops both of its requests, whatever their action, argument or
  // delay.
  loop.cancelPreviousPerformRequests(&target);
  advance(1);
  EXPECT_EQ(log, std::vector<std::string>{"other a"});
}

TEST_F(RunLoopTest, CancelThenPerformAgainRunsTheLastRequestOnceAtItsOwnDelay) {
  int target = 0;
  const PerformRequest request{&target, "hideControls", {}};
  // Trace from 100: run 0 is due at 101 but cancelled at 100.5 for run 1, due at 101.5. Run 1 is
  // cancelled at 101 for run 2, due at 102. The clock stands at 101.5 when the loop ends, so
  // nothing has run yet.
  for (int i = 0; i < 3; ++i) {
    loop.cancelPreviousPerformRequests(request);
    loop.performAfterDelay(request, 1.0, [&, i] { log.push_back("run " + std::to_string(i)); });
    advance(0.5);
  }
  EXPECT_TRUE(log.empty());
  advance(0.5);
  EXPECT_EQ(log, std::vector<std::string>{"run 2"});
  // A perform that has run is no longer pending: cancelling it again is harmless.
  loop.cancelPreviousPerformRequests(request);
  advance(5);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(RunLoopTest, MainThreadWorkFromAnotherThreadRunsInOrderAndWaitersResumeAfterIt) {
  std::thread sender([&] {
    for (int i = 0; i < 5; ++i) loop.performOnMainThread([&, i] { log.push_back(std::to_string(i)); }, false);
    // The waiting call blocks the sender until the main loop has run the work, and returns true to
    // report that it ran. The five items queued before it run first, in their order.
    EXPECT_TRUE(loop.performOnMainThread([&] { log.push_back("waited"); }, true));
    // The waiting call returned after the main thread ran the work.
    EXPECT_EQ(log.back(), "waited");
    loop.performOnMainThread([&] { loop.stop(); }, false);
  });
  loop.run();  // returns once the last work item stops it
  sender.join();
  EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2", "3", "4", "waited"}));
}

TEST_F(RunLoopTest, OnTheMainThreadWaitingWorkRunsInlineAndOtherWorkIsQueued) {
  EXPECT_TRUE(platform::RunLoop::isMainThread());
  loop.performOnMainThread([&] { log.push_back("queued"); }, false);
  // On the main thread a waiting call cannot wait for itself, so its work runs at once. The
  // earlier non-waiting item stays queued until runPending, which is why "inline" is logged first.
  loop.performOnMainThread([&] { log.push_back("inline"); }, true);
  EXPECT_EQ(log, std::vector<std::string>{"inline"});
  loop.runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"inline", "queued"}));
}

// Tells the test when another thread has queued work (it wakes the loop after queuing).
class WakeSignal final : public platform::RunLoopEventSource {
 public:
  explicit WakeSignal(std::promise<void>& woken) : m_woken(woken) {}
  // This loop is never run, so waiting dispatches nothing and only the wake notification matters.
  bool waitAndDispatch(double) override { return false; }
  // Fulfils the promise once the other thread has queued its work, so the test knows the item is
  // pending before it destroys the loop.
  void wake() override { m_woken.set_value(); }

 private:
  std::promise<void>& m_woken;
};

TEST(RunLoop, AWaiterIsReleasedWithFailureWhenTheRunLoopEndsBeforeItsWork) {
  platform::VirtualClock clock;
  std::promise<void> woken;
  std::future<bool> waited;
  {
    // The loop is destroyed at the end of this block without ever running, while the other thread
    // still waits on its queued item.
    platform::RunLoop loop(clock, std::make_unique<WakeSignal>(woken));
    waited = std::async(std::launch::async, [&] {
      return loop.performOnMainThread([] { ADD_FAILURE() << "never runs"; }, true);
    });
    woken.get_future().wait();
  }
  // The waiter must then return false instead of blocking for ever, and its work must never run.
  EXPECT_FALSE(waited.get());
}

}  // namespace
