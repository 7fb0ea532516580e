// The device's main screen as the tool menus lay themselves out by it.
#pragma once

#include "platform/ui/Geometry.h"

// The screen of the device SysInfo describes (so that a test can choose a phone or a tablet for
// its own scope), its sides ordered by the window's interface orientation as the main screen's
// are: the longer side across in landscape. Without a window, the sides as the device gives them.
namespace menuscreen {

ui::Rect mainScreenBounds();
double mainScreenScale();
bool isTablet();
// The shorter side when smaller is true, else the longer one.
double smallScreenSideWidth(bool smaller);
bool isPortrait();
// A brush radius in points as the engine takes it: halved on a screen of scale below 2, whose
// points are as large as its pixels.
float engineBrushSize(float radius);

}  // namespace menuscreen
