// Makers of the about page and the retouching article, for the settings-and-help table to push.
#include "Retouch/Help/AboutPages.h"

#include "Retouch/Help/AboutRetouching.h"
#include "Retouch/Help/AboutTheAppVC.h"

std::unique_ptr<ui::ViewController> AboutPages::aboutTheApp() { return std::make_unique<AboutTheAppVC>(); }

std::unique_ptr<ui::ViewController> AboutPages::aboutRetouching() {
  return std::make_unique<AboutRetouching>(ui::TableViewStyle::Grouped);
}
