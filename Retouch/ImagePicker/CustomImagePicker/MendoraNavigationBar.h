// The gallery screens' bar: a white strip with the screen's title in the middle and a back button.
#pragma once

#include "Retouch/Sources/Controls/NavigationBar.h"

class MendoraNavigationBar : public NavigationBar {
 public:
  // The back button sits this far from the left edge, as wide as the bar is high.
  static constexpr double KBackButtonX = 5;

  explicit MendoraNavigationBar(const ui::Rect& frame);
};
