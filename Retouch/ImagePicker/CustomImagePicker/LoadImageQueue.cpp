// The gallery's loading queue, made on demand.
#include "Retouch/ImagePicker/CustomImagePicker/LoadImageQueue.h"

#include <memory>
#include <mutex>

namespace {

std::mutex loadImageQueueMutex;
std::unique_ptr<platform::SerialOperationQueue> loadImageQueue;  // guarded by loadImageQueueMutex

}  // namespace

platform::SerialOperationQueue& LoadImageQueue::getLoadImageQueue() {
  const std::lock_guard<std::mutex> lock(loadImageQueueMutex);
  if (!loadImageQueue) loadImageQueue = std::make_unique<platform::SerialOperationQueue>(kName);
  return *loadImageQueue;
}

void LoadImageQueue::releaseLoadImageQueue() {
  std::unique_ptr<platform::SerialOperationQueue> released;
  {
    const std::lock_guard<std::mutex> lock(loadImageQueueMutex);
    released = std::move(loadImageQueue);
  }
  // The destructor cancels what waits and waits for the running operation, outside the lock so a
  // running operation may still ask for the queue.
  released.reset();
}
