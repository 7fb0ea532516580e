// The device facts the brush settings panels lay themselves out by.
#pragma once

#include "platform/ui/Geometry.h"

// The idiom, the scale and the screen's sides come from the device information (which tests may
// replace); the orientation of the screen's bounds follows the window, as the main screen's do.
namespace brushpanels {

bool isPad();
double screenScale();
// The main screen's bounds: the profile's sides, the longer one across in a landscape window.
ui::Rect screenBounds();
// The shorter side of the main screen for true, the longer one for false.
double screenSide(bool shorter);

}  // namespace brushpanels
