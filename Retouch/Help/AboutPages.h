// Makers of the about page and the retouching article, for the settings-and-help table to push.
#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

// Each call makes a new page, ready to be pushed onto the help stack above the table.
struct AboutPages {
  // "About the App".
  static std::unique_ptr<ui::ViewController> aboutTheApp();
  // "About Retouching", a grouped table.
  static std::unique_ptr<ui::ViewController> aboutRetouching();
};
