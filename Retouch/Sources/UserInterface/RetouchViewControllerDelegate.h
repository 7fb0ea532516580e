// What the root menu asks of the editing screen.
#pragma once

#include <functional>

// The editing screen as the root menu's delegate.
class RetouchViewControllerDelegate {
 public:
  virtual ~RetouchViewControllerDelegate() = default;

  // Runs the active tool's removal on the open image.
  virtual void startRetouching() = 0;
  // Runs work that calls the engine on the main thread in the screen's scope, queued in order
  // while a job holds the engine; what names the work in the log. A screen without an engine
  // drops it.
  virtual void performInEngineScope(const char* what, std::function<void()> work) {
    (void)what;
    (void)work;
  }
};
