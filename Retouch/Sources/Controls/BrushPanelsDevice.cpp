// The device facts the brush settings panels lay themselves out by.
#include "Retouch/Sources/Controls/BrushPanelsDevice.h"

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace brushpanels {

bool isPad() { return SysInfo::sharedInfo().getIsiPadDevice(); }

double screenScale() { return SysInfo::sharedInfo().deviceProfile().scale; }

ui::Rect screenBounds() {
  const platform::DeviceProfile& profile = SysInfo::sharedInfo().deviceProfile();
  // The profile's sides do not follow rotation, so they are sorted first and then placed by the
  // window's shape.
  const double shorter = std::min(profile.screenWidth, profile.screenHeight);
  const double longer = std::max(profile.screenWidth, profile.screenHeight);
  const ui::Rect shown = ui::Screen::mainScreen().bounds();
  // A square screen counts as portrait. For example, a 768 by 1024 profile shown as 1024 by 768
  // gives {0, 0, 1024, 768}.
  const bool landscape = shown.size.width > shown.size.height;
  return landscape ? ui::Rect{0, 0, longer, shorter} : ui::Rect{0, 0, shorter, longer};
}

double screenSide(bool shorter) {
  const ui::Rect bounds = screenBounds();
  // This uses screenBounds, so the answer depends on the sides and not on the orientation.
  return shorter ? std::min(bounds.size.width, bounds.size.height) : std::max(bounds.size.width, bounds.size.height);
}

}  // namespace brushpanels
