// The scripted driver's wait for a window size: it ends only once the program has taken a resize
// made outside it (a window manager's), not when the window system alone has the new size.
#include "Retouch/Sources/Automation/DriverCommands.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "platform/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/ScopedEnvironment.h"

namespace driver_window_size_test {
namespace {

using automation::parseDriverCommand;

TEST(DriverWindowSize, TheWaitEndsOnceTheViewsAreLaidOutAtTheSize) {
  const testsupport::ScopedEnvironment driver("SDL_VIDEODRIVER", "offscreen");
  const testsupport::ScopedEnvironment profile("MENDORA_DEVICE_PROFILE", "tablet 400x300@1");
  platform::VirtualClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  ASSERT_TRUE(application);
  ui::Window* window = application->setWindow(ui::Window::create("driven", {400, 300}));
  ASSERT_TRUE(window);
  automation::MarkerLedger markers;
  automation::DriverPresses presses;
  automation::DriverCommand wait = parseDriverCommand("wait-window-size 640 480", markers, presses);
  ASSERT_EQ(wait.steps.size(), 1u);
  EXPECT_FALSE(wait.steps[0](true)) << "the window still has its first size";

  // A window manager's resize: the window system has the new size, and its event waits in the
  // queue for the run loop.
  SDL_SetWindowSize(SDL_GetWindowFromID(window->identifier()), 640, 480);
  ASSERT_EQ(window->size(), (ui::Size{640, 480}));
  EXPECT_FALSE(wait.steps[0](true)) << "the views are still laid out at the old size";

  window->windowDidResize();
  EXPECT_TRUE(wait.steps[0](true));
  EXPECT_FALSE(parseDriverCommand("wait-window-size 400 300", markers, presses).steps[0](true));
  // The window's closing leaves events no run loop takes: later tests of the process would wait for them.
  application.reset();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
}  // namespace driver_window_size_test
