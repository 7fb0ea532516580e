// The bar of the application's navigation stack: it draws nothing of its own.
#pragma once

#include "platform/ui/NavigationBar.h"

// Clear and unblurred whatever tint or translucency it is given, so that what lies under it shows
// even when the stack shows its bar; its title and item buttons are drawn as usual.
class HiddenNavigationBar : public ui::NavigationBar {
 public:
  explicit HiddenNavigationBar(const ui::Rect& frame = {});

 protected:
  void updateLook() override;
};
