// The navigation stack's orientation rule and its by-name switches.
#include "Retouch/Sources/Application/MainNavigationController.h"

#include "Retouch/Sources/Controls/HiddenNavigationBar.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/InterfaceOrientation.h"

namespace {

constexpr double KPlusScaleThreshold = 2.9;

}  // namespace

// The bar factory makes every navigation bar of this stack a HiddenNavigationBar at the frame it
// is handed.
MainNavigationController::MainNavigationController(std::unique_ptr<ui::ViewController> rootViewController)
    : ui::NavigationController([](const ui::Rect& frame) { return std::make_unique<HiddenNavigationBar>(frame); },
                               std::move(rootViewController)) {}

bool MainNavigationController::shouldAutorotate() const {
  // Each pushed screen decides its own rotation, since only the top controller is asked.
  const ui::ViewController* top = topViewController();
  return top == nullptr || top->shouldAutorotate();
}

unsigned MainNavigationController::supportedInterfaceOrientations() const {
  // The tablet test runs first, so the portrait flag changes nothing on a tablet.
  if (SysInfo::sharedInfo().deviceProfile().isPad()) return ui::kInterfaceOrientationMaskAll;
  return m_isGoingToBePortraitVC ? unsigned(ui::kInterfaceOrientationMaskPortrait) : unsigned(ui::kInterfaceOrientationMaskAll);
}

bool MainNavigationController::iPhone6PlusDevice() {
  // A scale of 3 passes this test; a scale of 2 does not.
  return SysInfo::sharedInfo().deviceProfile().scale > KPlusScaleThreshold;
}

bool MainNavigationController::respondsToOrientationSelector(const std::string& name) const {
  // Only these two exact names are answered; any other name also does nothing in
  // performOrientationSelector.
  return name == KSetSupportedVCOrientationPortrait || name == KSetSupportedVCOrientationAll;
}

void MainNavigationController::performOrientationSelector(const std::string& name) {
  // The two names differ, so at most one setter runs for a name.
  if (name == KSetSupportedVCOrientationPortrait) setSupportedVCOrientationPortrait();
  if (name == KSetSupportedVCOrientationAll) setSupportedVCOrientationAll();
}
