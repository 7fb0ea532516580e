// A unit of GL work queued for the thread that owns the GL context.
#pragma once

// Producers on background threads wrap GL work (a texture upload, for instance) in an action and
// queue it on a GLActionScheduler; the scheduler owns it from then on, performs it on the main
// thread and deletes it.
class GLAction {
 public:
  virtual ~GLAction() = default;
  // The cost of the action in the scheduler's unit; queued weight holds producers back.
  virtual int getWeight() = 0;
  virtual void perform() = 0;
};
