// Where the scripted driver clicks a control: where the window's layout puts it, even when the
// control came in the same run-loop pass (an alert's button found as soon as the alert shows).
#include "Retouch/Sources/Automation/DriverInput.h"

#include <memory>

#include "platform/ui/Button.h"
#include "tests/Retouch/Sources/Automation/DrivenWindowTest.h"

namespace driver_control_places_test {
namespace {

using DriverControlPlaces = automation_test::DrivenWindowTest;

TEST_F(DriverControlPlaces, AButtonNotYetLaidOutIsClickedAtItsCentre) {
  window->rootView().layoutIfNeeded();
  // Its title label takes its place in the button's layout, which no tick has run yet.
  auto button = std::make_unique<ui::Button>(ui::Rect{100, 100, 80, 40});
  button->setTitle("OK", ui::kControlStateNormal);
  window->rootView().addSubview(std::move(button));
  EXPECT_EQ(automation::captionedControlCentre("OK"), (ui::Point{140, 120}));
}

}  // namespace
}  // namespace driver_control_places_test
