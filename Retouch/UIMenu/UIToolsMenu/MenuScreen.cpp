// The main screen's sides, scale and class for the tool menus.
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"

#include <algorithm>

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Application.h"

namespace menuscreen {

// For example, a profile of 375 by 812 with a landscape window gives {0, 0, 812, 375}, and with a
// portrait window it gives {0, 0, 375, 812}.
ui::Rect mainScreenBounds() {
  const platform::DeviceProfile& profile = SysInfo::sharedInfo().deviceProfile();
  const ui::Application* application = ui::Application::sharedApplication();
  const ui::Window* window = application != nullptr ? application->window() : nullptr;
  if (window == nullptr) return {0, 0, profile.screenWidth, profile.screenHeight};
  // The sides are sorted first, so the result does not depend on the order in which the profile
  // lists them.
  const double shorter = std::min(profile.screenWidth, profile.screenHeight);
  const double longer = std::max(profile.screenWidth, profile.screenHeight);
  return ui::isLandscape(window->interfaceOrientation()) ? ui::Rect{0, 0, longer, shorter}
                                                         : ui::Rect{0, 0, shorter, longer};
}

double mainScreenScale() { return SysInfo::sharedInfo().deviceProfile().scale; }

bool isTablet() { return SysInfo::sharedInfo().getIsiPadDevice(); }

// Because min and max are taken, the answer is the same in either orientation.
double smallScreenSideWidth(bool smaller) {
  const ui::Size sides = mainScreenBounds().size;
  return smaller ? std::min(sides.width, sides.height) : std::max(sides.width, sides.height);
}

// A square screen counts as not portrait, since equal sides fail the strict comparison.
bool isPortrait() {
  const ui::Size sides = mainScreenBounds().size;
  return sides.width < sides.height;
}

// For example, a radius of 20 becomes 10 at scale 1 and stays 20 at scale 2 or 3.
float engineBrushSize(float radius) { return mainScreenScale() < 2 ? radius / 2 : radius; }

}  // namespace menuscreen
