// The device's main screen as the screens lay themselves out by it.
#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

// The device profile's screen, turned with the interface: its bounds are the profile's sides,
// the longer one across while the application's window is in a landscape orientation, the
// shorter one across in a portrait one. They follow the window's orientation as resizes turn it
// (already during the controllers' size and rotation callbacks); before there is a window they
// are the sides as the profile gives them. Main thread only.
class Screen {
 public:
  static const Screen& mainScreen();

  Rect bounds() const;
  double scale() const;

 private:
  Screen() = default;
};

}  // namespace ui
