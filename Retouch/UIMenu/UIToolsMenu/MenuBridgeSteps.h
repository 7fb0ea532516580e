// The menu bridges' screen work, run on the main thread in the order it was asked for.
#pragma once

#include <functional>

// A bridge lives on whatever thread its tool does: a session restore deletes and re-creates the
// active tool inside its job. What the bridge does to its menu and the root menu (building the
// menu's views, registering, saving the menu's values, unregistering) must happen on the main
// thread, in order, and the job must not wait for the main thread.
class MenuBridgeSteps {
 public:
  // On the main thread: runs the steps asked for earlier, then step, before it returns (a step that
  // asks for another gets it run right after it). On any other thread: queues step behind the
  // others for the main thread and returns at once. Without a main run loop the caller's thread is
  // the only one, and step runs there. Whatever step holds is released on the thread that ran it.
  static void run(std::function<void()> step);
};
