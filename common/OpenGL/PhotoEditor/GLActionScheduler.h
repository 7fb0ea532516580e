// The queue of GL actions that a tool drains between frames.
#pragma once

#include <memory>

class GLAction;

// Each tool owns one scheduler and drains it in short time slices on the thread that draws, so
// that GL work produced elsewhere never stalls a frame for long.
class GLActionScheduler {
 public:
  virtual ~GLActionScheduler() = default;
  // Takes ownership of the action; a null action is ignored. May hold the caller back while too
  // much weight is queued.
  virtual void addAction(GLAction* action) = 0;
  // Deletes every queued action without performing it.
  virtual void clear() = 0;
  virtual bool isEmpty() = 0;
  // Returns once the queue is empty.
  virtual void waitUntilEmpty() = 0;
  // Performs queued actions in arrival order for about `seconds`; at least one when any is queued
  // and seconds > 0.
  virtual void performActions(float seconds) = 0;

  // A scheduler drained by the calling thread (the main thread in the application).
  static std::unique_ptr<GLActionScheduler> createMainThreadScheduler();
};
