// The navigation stack's orientation switches, sent by name so that any navigation controller may hold the screens.
#pragma once

#include <string>

namespace ui {
class NavigationController;
}

// The selector names the screens send to their navigation controller.
inline constexpr char KSetSupportedVCOrientationPortrait[] = "setSupportedVCOrientationPortrait";
inline constexpr char KSetSupportedVCOrientationAll[] = "setSupportedVCOrientationAll";

// A navigation controller that answers orientation selectors by name.
class OrientationSelectorResponder {
 public:
  virtual ~OrientationSelectorResponder() = default;
  // Whether performOrientationSelector handles the name.
  virtual bool respondsToOrientationSelector(const std::string& name) const = 0;
  virtual void performOrientationSelector(const std::string& name) = 0;
};

// Sends the selector to the navigation controller only when it responds to it; false (and
// nothing done) otherwise, also for no navigation controller.
bool sendOrientationSelector(ui::NavigationController* navigation, const std::string& name);
