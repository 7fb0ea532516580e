// Where the scripted driver clicks a control: where the window's layout puts it, even when the
// control came in the same run-loop pass (an alert's button found as soon as the alert shows).
#include "Retouch/Sources/Automation/DriverInput.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "platform/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "tests/support/ScopedEnvironment.h"

namespace driver_control_places_test {
namespace {

TEST(DriverControlPlaces, AButtonNotYetLaidOutIsClickedAtItsCentre) {
  const testsupport::ScopedEnvironment driver("SDL_VIDEODRIVER", "offscreen");
  const testsupport::ScopedEnvironment profile("MENDORA_DEVICE_PROFILE", "tablet 400x300@1");
  platform::VirtualClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  ASSERT_TRUE(application);
  ui::Window* window = application->setWindow(ui::Window::create("driven", {400, 300}));
  ASSERT_TRUE(window);
  window->rootView().layoutIfNeeded();

  // Its title label takes its place in the button's layout, which no tick has run yet.
  auto button = std::make_unique<ui::Button>(ui::Rect{100, 100, 80, 40});
  button->setTitle("OK", ui::kControlStateNormal);
  window->rootView().addSubview(std::move(button));
  EXPECT_EQ(automation::captionedControlCentre("OK"), (ui::Point{140, 120}));

  application.reset();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
}  // namespace driver_control_places_test
