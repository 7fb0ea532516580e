// The gallery's process-wide serial queue on which file thumbnails are made one at a time.
#pragma once

#include "platform/SerialOperationQueue.h"

// The queue the Documents folder's thumbnail operations go to. Made on first use; it lives to the
// end of the process unless released.
class LoadImageQueue {
 public:
  static constexpr const char* kName = "CustomImageLoader";

  // The queue, made and named on the first call.
  static platform::SerialOperationQueue& getLoadImageQueue();
  // Cancels every queued operation and ends the queue (after the running operation); the next
  // getLoadImageQueue makes a new one.
  static void releaseLoadImageQueue();
};
