// Background threads and the concurrent queue: work runs off the caller's thread and concurrently.
#include "platform/BackgroundWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>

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

TEST(BackgroundWork, RunInBackgroundUsesAnotherThread) {
  std::promise<std::thread::id> ranOn;
  platform::runInBackground([&] { ranOn.set_value(std::this_thread::get_id()); });
  EXPECT_NE(ranOn.get_future().get(), std::this_thread::get_id());
}

}  // namespace
