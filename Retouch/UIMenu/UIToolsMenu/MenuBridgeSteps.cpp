// The menu bridges' screen work, run on the main thread in the order it was asked for.
#include "Retouch/UIMenu/UIToolsMenu/MenuBridgeSteps.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/RunLoop.h"

namespace {

struct PendingMenuBridgeSteps {
  std::mutex mutex;
  std::deque<std::function<void()>> steps;  // guarded by mutex
  bool running = false;                     // main thread only
};

PendingMenuBridgeSteps& pendingMenuBridgeSteps() {
  static PendingMenuBridgeSteps pending;
  return pending;
}

// On the main thread. One queue for every bridge: a tool deleted by a job unregisters its menu
// before the tool the main thread makes next registers its own.
void runPendingMenuBridgeSteps() {
  PendingMenuBridgeSteps& pending = pendingMenuBridgeSteps();
  if (pending.running) return;
  pending.running = true;
  struct Finished {
    bool& running;
    ~Finished() { running = false; }
  } finished{pending.running};
  for (;;) {
    std::function<void()> step;
    {
      std::lock_guard<std::mutex> lock(pending.mutex);
      if (pending.steps.empty()) return;
      step = std::move(pending.steps.front());
      pending.steps.pop_front();
    }
    step();
  }
}

}  // namespace

void MenuBridgeSteps::run(std::function<void()> step) {
  if (!platform::RunLoop::hasMain()) {
    step();
    return;
  }
  PendingMenuBridgeSteps& pending = pendingMenuBridgeSteps();
  {
    std::lock_guard<std::mutex> lock(pending.mutex);
    pending.steps.push_back(std::move(step));
  }
  if (platform::RunLoop::isMainThread()) {
    runPendingMenuBridgeSteps();
    return;
  }
  platform::RunLoop::main().performOnMainThread(runPendingMenuBridgeSteps, false);
}
