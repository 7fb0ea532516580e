// Background threads and the concurrent queue: work runs off the caller's thread and concurrently.
#include "platform/BackgroundWork.h"
#include "tests/support/BlockedThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <thread>

namespace {

TEST(BackgroundWork, TheGlobalQueueRunsItemsConcurrently) {
  // Two items that each wait for the other finish only when two workers run them at once.
  std::latch bothStarted(2);
  std::promise<void> first, second;
  for (auto* done : {&first, &second}) {
    platform::ConcurrentQueue::global().async([&bothStarted, done] {
      bothStarted.arrive_and_wait();
      done->set_value();
    });
  }
  first.get_future().wait();
  second.get_future().wait();
}

TEST(BackgroundWork, AQueueFinishesItsQueuedWorkBeforeItEnds) {
  std::atomic<int> ran{0};
  {
    platform::ConcurrentQueue queue(3);
    for (int i = 0; i < 50; ++i) queue.async([&] { ++ran; });
  }
  EXPECT_EQ(ran.load(), 50);
}

// Waiting for the queue to be idle waits for the items queued and for the one still running.
TEST(BackgroundWork, WaitingUntilIdleWaitsForTheRunningAndTheQueuedWork) {
  platform::ConcurrentQueue queue(1);
  std::promise<void> releaseFirst, releaseSecond, secondStarted;
  std::atomic<int> finished{0};
  queue.async([released = releaseFirst.get_future().share(), &finished] {
    released.wait();
    ++finished;
  });
  queue.async([released = releaseSecond.get_future().share(), &secondStarted, &finished] {
    secondStarted.set_value();
    released.wait();
    ++finished;
  });
  std::promise<int> finishedWhenIdle;
  std::promise<pid_t> waiterThread;
  std::thread waiter([&] {
    waiterThread.set_value(testsupport::currentThreadId());
    queue.waitUntilIdle();
    finishedWhenIdle.set_value(finished.load());
  });
  const pid_t waiterId = waiterThread.get_future().get();
  std::future<int> idle = finishedWhenIdle.get_future();
  // An item queued: the waiter must be asleep in its wait.
  EXPECT_TRUE(testsupport::waitUntilThreadBlocks(waiterId));
  EXPECT_EQ(idle.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout) << "idle with an item queued";
  // Nothing queued any more, but the second item runs: still asleep.
  releaseFirst.set_value();
  secondStarted.get_future().wait();
  EXPECT_TRUE(testsupport::waitUntilThreadBlocks(waiterId));
  EXPECT_EQ(idle.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout) << "idle with an item running";
  releaseSecond.set_value();
  EXPECT_EQ(idle.get(), 2);
  waiter.join();
}

TEST(BackgroundWork, RunInBackgroundUsesAnotherThread) {
  std::promise<std::thread::id> ranOn;
  platform::runInBackground([&] { ranOn.set_value(std::this_thread::get_id()); });
  EXPECT_NE(ranOn.get_future().get(), std::this_thread::get_id());
}

}  // namespace
