// The scripted driver's wait for a window size: it ends only once the program has taken a resize
// made outside it (a window manager's), not when the window system alone has the new size.
#include "Retouch/Sources/Automation/DriverCommands.h"

#include "tests/Retouch/Sources/Automation/DrivenWindowTest.h"

namespace driver_window_size_test {
namespace {

using automation::parseDriverCommand;

using DriverWindowSize = automation_test::DrivenWindowTest;

TEST_F(DriverWindowSize, TheWaitEndsOnceTheViewsAreLaidOutAtTheSize) {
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
}

}  // namespace
}  // namespace driver_window_size_test
