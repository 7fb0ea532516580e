// A plain screen controller that keeps the status bar hidden, for content pushed onto a stack.
#pragma once

#include "platform/ui/ViewController.h"

// The settings screen pushes one to host the colour picker. Its navigation controller's bar items
// turn white when its view loads.
class CustomViewController : public ui::ViewController {
 public:
  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return true; }
};
