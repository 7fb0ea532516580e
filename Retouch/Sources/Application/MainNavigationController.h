// The application's one navigation stack: the start screen at its root, the editing screen above it.
#pragma once

#include <memory>
#include <string>

#include "Retouch/Sources/UserInterface/OrientationSelectors.h"
#include "platform/ui/NavigationController.h"

// A navigation controller with a bar that draws nothing (HiddenNavigationBar) and the orientation
// rule: on a phone it allows portrait only while its portrait flag is set (from creation on); on a
// tablet every orientation. The screens switch the flag with the selectors named
// "setSupportedVCOrientationPortrait" and "setSupportedVCOrientationAll", sent by name. Pushes and
// pops use the UI layer's standard slide: the design's own push and pop animators were never
// installed by any navigation controller, so they are not built. Main thread only.
class MainNavigationController : public ui::NavigationController, public OrientationSelectorResponder {
 public:
  explicit MainNavigationController(std::unique_ptr<ui::ViewController> rootViewController);

  // The top controller's answer; yes for an empty stack.
  bool shouldAutorotate() const override;
  // Mask 30 on a tablet; on a phone mask 2 while the portrait flag is set, else 30.
  unsigned supportedInterfaceOrientations() const override;

  void setSupportedVCOrientationPortrait() { m_isGoingToBePortraitVC = true; }
  void setSupportedVCOrientationAll() { m_isGoingToBePortraitVC = false; }
  bool isGoingToBePortraitVC() const { return m_isGoingToBePortraitVC; }
  // Whether the main screen's scale exceeds 2.9.
  static bool iPhone6PlusDevice();

  bool respondsToOrientationSelector(const std::string& name) const override;
  void performOrientationSelector(const std::string& name) override;

 private:
  bool m_isGoingToBePortraitVC = true;
};
