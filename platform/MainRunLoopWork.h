// Work queued on the main run loop by threads that cannot know whether it still exists.
#pragma once

#include <functional>

namespace platform {

// Queues work on the main run loop from any thread, as RunLoop::performOnMainThread does without
// waiting, while one is installed; before the application installed it or after it was removed the
// work is dropped and false answered. Removing the main run loop waits for a call in progress, so
// the work never reaches a run loop that is going away: for threads whose answers may come at any
// time, also while the program starts or ends. Defined with the run loop, whose installation it
// guards.
bool performOnMainIfInstalled(std::function<void()> work);

}  // namespace platform
