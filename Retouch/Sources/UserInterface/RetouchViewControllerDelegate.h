// What the root menu asks of the editing screen.
#pragma once

// The editing screen as the root menu's delegate.
class RetouchViewControllerDelegate {
 public:
  virtual ~RetouchViewControllerDelegate() = default;

  // Runs the active tool's removal on the open image.
  virtual void startRetouching() = 0;
};
