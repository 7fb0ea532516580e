// Interface orientations, their masks, and the orientation a window's shape asks for.
#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

// The numbers are the design's: landscape is 3 or 4.
enum class InterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

enum InterfaceOrientationMask : unsigned {
  kInterfaceOrientationMaskPortrait = 1u << 1,
  kInterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
  kInterfaceOrientationMaskLandscapeRight = 1u << 3,
  kInterfaceOrientationMaskLandscapeLeft = 1u << 4,
  kInterfaceOrientationMaskLandscape = kInterfaceOrientationMaskLandscapeRight | kInterfaceOrientationMaskLandscapeLeft,
  kInterfaceOrientationMaskAllButUpsideDown = kInterfaceOrientationMaskPortrait | kInterfaceOrientationMaskLandscape,
  kInterfaceOrientationMaskAll = kInterfaceOrientationMaskAllButUpsideDown | kInterfaceOrientationMaskPortraitUpsideDown,
};

constexpr unsigned orientationMask(InterfaceOrientation orientation) { return 1u << static_cast<int>(orientation); }
constexpr bool isLandscape(InterfaceOrientation orientation) {
  return orientation == InterfaceOrientation::LandscapeRight || orientation == InterfaceOrientation::LandscapeLeft;
}

// A desktop window cannot turn, so its shape stands for the way the device is held: wider than
// high is landscape, higher than wide portrait. The current orientation stays while it agrees
// with the shape (a square agrees with both), while rotating is not allowed, or when no
// orientation of the shape's kind is supported; otherwise the first supported one of that kind
// (portrait before upside down, landscape right before left).
InterfaceOrientation orientationForWindowSize(const Size& size, InterfaceOrientation current, unsigned supported,
                                              bool mayRotate);

}  // namespace ui
