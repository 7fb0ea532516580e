// The device's screen as the older about pages measure it: the device profile's sides and scale.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/InterfaceOrientation.h"

// The profile SysInfo describes, so that a page is built for the device it was made for whatever
// window shows it.
struct AboutViewControllerScreen {
  // A 3x phone: the screen's scale is above 2.9.
  static bool isThreeTimesPhone();
  // The screen's sides, the longer one across in a landscape orientation.
  static ui::Size sizeFor(ui::InterfaceOrientation orientation);
  // The screen turned as the application's window is now (portrait without a window).
  static ui::Rect bounds();
  static double shorterSide();
};
