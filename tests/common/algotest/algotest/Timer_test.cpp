// The engine clock, nested timing phases and their per-thread stacks.
#include "algotest/algotest/Timer.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdlib>
#include <string>
#include <thread>

#include "TimerTestApi.h"
#include "algotest/sysutils/SysUtils.h"

namespace algotest {
namespace {

TEST(TimerTest, TheClockStartsNearZeroOnFirstUseAndNeverGoesBack) {
  // A fresh process, so that this is really the clock's first use.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the binary afresh for the child, so the block below runs where
  // nothing has read the clock before.
  EXPECT_EXIT(
      {
        const double first = Timer::getTimeInSeconds();
        std::exit(first >= 0.0 && first < 0.5 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");

  double previous = Timer::getTimeInSeconds();
  // A thousand back-to-back reads must never decrease, though equal values are allowed.
  for (int i = 0; i < 1000; ++i) {
    const double now = Timer::getTimeInSeconds();
    ASSERT_GE(now, previous);
    previous = now;
  }
  sysutils::wait_ms(5);
  // After a 5 ms wait the clock must have moved at least 4 ms, which leaves 1 ms for timer
  // granularity.
  EXPECT_GE(Timer::getTimeInSeconds() - previous, 0.004);
}

TEST(TimerTest, NotifyWithoutAPhaseDoesNothing) {
  // With no phase open the notice has nowhere to go and opens none.
  Timer::notifyTime("nothing open");
  EXPECT_EQ(TimerTestApi::openPhases(), 0);
}

TEST(TimerTest, FinishWithoutAPhaseIsABrokenInvariant) {
  // The message is the assertion text from getTimer on an empty phase stack.
  EXPECT_DEATH(Timer::finish(), "getTimer: .*s_algo_stack.size\\(\\)>0");
}

TEST(TimerTest, NestedPhasesCloseInnermostFirst) {
  Timer::start("Retouch", 640 * 480);
  const double outerStart = TimerTestApi::phaseStartTime(0);
  // A fresh phase's last notification time starts equal to its start time.
  EXPECT_EQ(TimerTestApi::phaseLastNotificationTime(0), outerStart);

  // The 2 ms waits make the later times strictly greater, so EXPECT_GT cannot pass by equality.
  sysutils::wait_ms(2);
  Timer::start("Compress using internal buffer", 1000);
  ASSERT_EQ(TimerTestApi::openPhases(), 2);
  EXPECT_GT(TimerTestApi::phaseStartTime(0), outerStart);

  sysutils::wait_ms(2);
  Timer::notifyTime("ImageMask is prepared");
  EXPECT_GT(TimerTestApi::phaseLastNotificationTime(0), TimerTestApi::phaseStartTime(0));
  // A notice updates only the innermost phase; the outer one keeps its start time as its last
  // notification.
  EXPECT_EQ(TimerTestApi::phaseLastNotificationTime(1), outerStart);

  // Closing the inner phase pops it and leaves the outer phase's name, work size and start time
  // untouched.
  Timer::finish();
  ASSERT_EQ(TimerTestApi::openPhases(), 1);
  EXPECT_EQ(TimerTestApi::phaseName(0), "Retouch");
  EXPECT_EQ(TimerTestApi::phaseWorkSize(0), 640 * 480);
  EXPECT_EQ(TimerTestApi::phaseStartTime(0), outerStart);

  Timer::notifyTime("Render done");
  EXPECT_GT(TimerTestApi::phaseLastNotificationTime(0), outerStart);
  Timer::finish();
  EXPECT_EQ(TimerTestApi::openPhases(), 0);
}

TEST(TimerTest, EachThreadHasItsOwnPhases) {
  Timer::start("main", 1);
  // Both workers hold a phase open at the same time before either closes it.
  std::barrier bothOpen(2);
  // Each worker opens and closes an inner phase first, then waits at the barrier, so both threads
  // hold exactly their outer phase while they look at their own stack.
  auto worker = [&bothOpen](const std::string& name, int workSize, int& openSeen, std::string& topSeen) {
    Timer::start(name, workSize);
    Timer::start(name + " inner", workSize);
    Timer::finish();
    bothOpen.arrive_and_wait();
    Timer::notifyTime("stage");
    openSeen = TimerTestApi::openPhases();
    topSeen = TimerTestApi::phaseName(0);
    // The second wait keeps each phase open until both threads have read their stack.
    bothOpen.arrive_and_wait();
    Timer::finish();
  };
  int openA = 0, openB = 0;
  std::string topA, topB;
  std::thread a(worker, "undo", 10, std::ref(openA), std::ref(topA));
  std::thread b(worker, "contour", 20, std::ref(openB), std::ref(topB));
  a.join();
  b.join();

  // One phase, not two or three: neither the main thread's phase nor the other worker's shows in a
  // worker's stack.
  EXPECT_EQ(openA, 1);
  EXPECT_EQ(topA, "undo");
  EXPECT_EQ(openB, 1);
  EXPECT_EQ(topB, "contour");
  // The workers' phases leave the main thread's stack as it was.
  ASSERT_EQ(TimerTestApi::openPhases(), 1);
  EXPECT_EQ(TimerTestApi::phaseName(0), "main");
  Timer::finish();
}

}  // namespace
}  // namespace algotest
