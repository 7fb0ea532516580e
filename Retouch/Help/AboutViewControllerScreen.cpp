// The device's screen as the older about pages measure it.
#include "Retouch/Help/AboutViewControllerScreen.h"

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

constexpr double kAboutViewControllerThreeTimesScale = 2.9;

}  // namespace

// A 3x screen reports a scale of 3, which clears 2.9 even if it is stored slightly under 3; a 2x
// screen stays well below the threshold.
bool AboutViewControllerScreen::isThreeTimesPhone() {
  return SysInfo::sharedInfo().deviceProfile().scale > kAboutViewControllerThreeTimesScale;
}

double AboutViewControllerScreen::shorterSide() {
  const platform::DeviceProfile& profile = SysInfo::sharedInfo().deviceProfile();
  return std::min(profile.screenWidth, profile.screenHeight);
}

ui::Size AboutViewControllerScreen::sizeFor(ui::InterfaceOrientation orientation) {
  const platform::DeviceProfile& profile = SysInfo::sharedInfo().deviceProfile();
  const double shorter = std::min(profile.screenWidth, profile.screenHeight);
  const double longer = std::max(profile.screenWidth, profile.screenHeight);
  // The profile's sides are sorted rather than read as width and height, so it does not matter how
  // the profile stores them. For example, 375 by 667 in a landscape orientation gives 667 by 375.
  return ui::isLandscape(orientation) ? ui::Size{longer, shorter} : ui::Size{shorter, longer};
}

ui::Rect AboutViewControllerScreen::bounds() {
  const ui::Application* application = ui::Application::sharedApplication();
  const ui::Window* window = application ? application->window() : nullptr;
  // With no application or no window yet, the portrait size is used.
  return {{0, 0}, sizeFor(window ? window->interfaceOrientation() : ui::InterfaceOrientation::Portrait)};
}
