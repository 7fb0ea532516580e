// The desktop's programs started, and xdotool run on its display for a person's focus and clicks.
#include "tests/support/DesktopOnDisplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "tests/support/DrivenScreen.h"
#include "tests/support/ObjectPhoto.h"
#include "tests/support/ProgramOnPath.h"

namespace testsupport {
namespace {

// Longer than any window takes to show or to take the focus, or a click to reach the screen, on an
// idle machine.
constexpr std::chrono::seconds KXdotoolWait{30};
constexpr std::chrono::seconds KClickEffectWait{30};

// Runs xdotool with the arguments on the display; its first line of output when it succeeded
// (empty when it printed none), nullopt otherwise.
std::optional<std::string> xdotool(const std::string& display, const std::string& arguments) {
  const std::optional<std::string> printed = outputOnDisplay(display, "xdotool " + arguments, KXdotoolWait);
  if (!printed) return std::nullopt;
  return printed->substr(0, printed->find('\n'));
}

}  // namespace

bool DesktopOnDisplay::installed() {
  return XvfbDisplay::installed() && WindowManagerOnDisplay::installed() &&
         programOnPath("xdotool") && programOnPath("xmessage");
}

bool DesktopOnDisplay::start(const std::filesystem::path& folder) {
  return m_display.start() && m_windowManager.start(display(), folder / "window-manager");
}

testing::AssertionResult DesktopOnDisplay::clickFromAnotherProgram(DrivenProcess& child, const std::string& caption,
                                                                   const std::string& shown) {
  if (!focusAnotherProgram()) return testing::AssertionFailure() << "another program's window did not take the focus";
  if (!clickControl(child, caption))
    return testing::AssertionFailure() << caption << " could not be clicked:\n" << child.transcript();
  if (!child.perform("wait-text " + shown, KClickEffectWait))
    return testing::AssertionFailure() << "the click on " << caption << " was lost:\n" << child.transcript();
  return testing::AssertionSuccess();
}

bool DesktopOnDisplay::focusAnotherProgram() {
  // In the screen's far corner, clear of the test's windows, which the window manager places from
  // the top left.
  if (!m_otherProgram.start({"xmessage", "-geometry", "-0-0", "another program"}, display())) return false;
  return xdotool(display(), "search --sync --class Xmessage windowactivate --sync").has_value();
}

bool DesktopOnDisplay::clickControl(DrivenProcess& child, const std::string& caption) const {
  if (!child.send("control-point " + caption)) return false;
  const std::optional<std::string> answer = child.waitForLine("control-point ");
  double x = 0, y = 0;
  if (!answer || std::sscanf(answer->c_str(), "control-point %lf %lf", &x, &y) != 2) return false;
  const std::optional<std::string> window =
      xdotool(display(), "search --sync --all --pid " + std::to_string(child.pid()) + " --name .");
  if (!window || window->empty()) return false;
  // Two runs: a click run on its own is the X server's pointer (XTEST), never an event sent to a
  // window, which the window manager would not see.
  char move[128];
  std::snprintf(move, sizeof move, "mousemove --window %s --sync %ld %ld", window->c_str(), std::lround(x), std::lround(y));
  return xdotool(display(), move) && xdotool(display(), "click 1");
}

void expectTheFirstClickActs(const std::filesystem::path& folder, const std::string& program,
                             const std::vector<std::string>& argumentsAfterPhoto, const std::string& deviceProfile) {
  DesktopOnDisplay desktop;
  ASSERT_TRUE(desktop.start(folder / "desktop")) << "no display with a window manager";
  const std::string photo = (folder / "photo.jpg").string();
  ASSERT_TRUE(writeObjectPhotoJpeg(photo));
  std::vector<std::string> arguments{photo};
  arguments.insert(arguments.end(), argumentsAfterPhoto.begin(), argumentsAfterPhoto.end());
  DrivenProcess child(program, arguments, xDisplayProgramEnvironment(folder, desktop.display(), deviceProfile));
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle") && child.perform("wait-still")) << child.transcript();
  // Lasso is the removal tool's own row: its menu shows.
  EXPECT_TRUE(desktop.clickFromAnotherProgram(child, "Object Removal", "Lasso"));
}

}  // namespace testsupport
