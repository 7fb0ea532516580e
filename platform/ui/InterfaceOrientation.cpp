// The orientation a window's shape asks for, within what the screen supports.
#include "platform/ui/InterfaceOrientation.h"

namespace ui {

InterfaceOrientation orientationForWindowSize(const Size& size, InterfaceOrientation current, unsigned supported,
                                              bool mayRotate) {
  // A square window, or rotation not being allowed, keeps the current orientation.
  if (size.width == size.height || !mayRotate) return current;
  const bool landscape = size.width > size.height;
  if (isLandscape(current) == landscape) return current;
  // Tried in order of preference. A 1024 x 768 window while in Portrait, with only the
  // LandscapeLeft mask supported, skips LandscapeRight and returns LandscapeLeft.
  const InterfaceOrientation candidates[2] = {
      landscape ? InterfaceOrientation::LandscapeRight : InterfaceOrientation::Portrait,
      landscape ? InterfaceOrientation::LandscapeLeft : InterfaceOrientation::PortraitUpsideDown};
  for (InterfaceOrientation candidate : candidates) {
    if (supported & orientationMask(candidate)) return candidate;
  }
  // No orientation of the shape's kind is supported, so the current one stays.
  return current;
}

}  // namespace ui
