// The gallery's process-wide loading queue: one named serial queue until released.
#include "Retouch/ImagePicker/CustomImagePicker/LoadImageQueue.h"

#include <gtest/gtest.h>

#include <future>

namespace {

// Every call hands back the same queue object until it is released; after that, a fresh one is
// built.
TEST(LoadImageQueueTest, IsOneNamedQueueUntilReleasedAndReleasingCancelsWhatWaits) {
  platform::SerialOperationQueue& queue = LoadImageQueue::getLoadImageQueue();
  EXPECT_EQ(&LoadImageQueue::getLoadImageQueue(), &queue);
  EXPECT_EQ(queue.name(), "CustomImageLoader");

  std::promise<void> started;
  std::promise<void> open;
  auto opened = open.get_future().share();
  auto blocking = std::make_shared<platform::BlockOperation>([&](platform::BlockOperation&) {
    started.set_value();
    opened.wait();
  });
  bool waitingRan = false;
  auto waiting = std::make_shared<platform::BlockOperation>([&](platform::BlockOperation&) { waitingRan = true; });
  queue.addOperation(blocking);
  // Waiting until the blocking operation runs makes the second one queue behind it instead of
  // starting.
  started.get_future().wait();
  queue.addOperation(waiting);
  // releaseLoadImageQueue returns only after the running operation ends, so the block has to be
  // opened from another thread.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    open.set_value();
  });
  LoadImageQueue::releaseLoadImageQueue();
  opener.join();
  EXPECT_TRUE(blocking->isFinished());
  // Release cancels what had not started, so the waiting block never runs.
  EXPECT_TRUE(waiting->isCancelled());
  EXPECT_FALSE(waitingRan);

  // A later call builds a new queue that runs operations again; it is released at the end, so the
  // next test starts with a fresh one.
  platform::SerialOperationQueue& renewed = LoadImageQueue::getLoadImageQueue();
  bool ranOnNewQueue = false;
  renewed.addOperation(std::make_shared<platform::BlockOperation>([&](platform::BlockOperation&) { ranOnNewQueue = true; }));
  renewed.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(ranOnNewQueue);
  LoadImageQueue::releaseLoadImageQueue();
}

}  // namespace
