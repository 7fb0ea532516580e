// The main screen's bounds from the device profile and the window's interface orientation.
#include "platform/ui/Screen.h"

#include "platform/DeviceProfile.h"
#include "platform/ui/Application.h"

#include <algorithm>

namespace ui {

// A single instance, built on first use.
const Screen& Screen::mainScreen() {
  static const Screen screen;
  return screen;
}

Rect Screen::bounds() const {
  const platform::DeviceProfile& profile = platform::DeviceProfile::current();
  const Application* application = Application::sharedApplication();
  const Window* window = application != nullptr ? application->window() : nullptr;
  // Without an application or window, the profile's sides are returned unturned.
  if (window == nullptr) return {0, 0, profile.screenWidth, profile.screenHeight};
  const double shorter = std::min(profile.screenWidth, profile.screenHeight);
  const double longer = std::max(profile.screenWidth, profile.screenHeight);
  // Example: a 390 x 844 profile gives 844 x 390 in landscape and 390 x 844 in portrait, whichever
  // order the profile lists its sides.
  return isLandscape(window->interfaceOrientation()) ? Rect{0, 0, longer, shorter} : Rect{0, 0, shorter, longer};
}

double Screen::scale() const { return platform::DeviceProfile::current().scale; }

}  // namespace ui
