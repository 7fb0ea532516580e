// A person's desktop for a test: a private X display with a window manager, another program's window, and the person's pointer through xdotool, whose input the X server takes as a device's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/DrivenProcess.h"
#include "tests/support/ProgramOnDisplay.h"
#include "tests/support/WindowManagerOnDisplay.h"
#include "tests/support/XvfbDisplay.h"

namespace testsupport {

// Everything it started ends with it: the other program first, the display last.
class DesktopOnDisplay {
 public:
  // Whether Xvfb, openbox, xdotool and xmessage (the other program) are installed.
  static bool installed();
  // Starts the display and its window manager, the window manager's files in the folder; false
  // when either did not start.
  bool start(const std::filesystem::path& folder);
  // ":<number>", for the programs' DISPLAY.
  std::string display() const { return m_display.display(); }

  // A person coming back from another program with one click: a window of another program given
  // the focus, then the control the caption names clicked in the driven child's window; success
  // once the child shows a label with the text `shown` (the click's effect) within a wait far
  // longer than a click takes on an idle machine, so that a lost click fails at its end.
  testing::AssertionResult clickFromAnotherProgram(DrivenProcess& child, const std::string& caption,
                                                   const std::string& shown);

 private:
  // Opens a window of another program and gives it the focus through the window manager, as a
  // person turning to another program does; false when it did not have the focus within the wait.
  bool focusAnotherProgram();
  // Clicks the control the caption names in the child's window with the X server's pointer (the
  // window manager sees the press first, as it sees a person's): the pointer moved to where the
  // child's driver would click it (window points, which are the window's pixels at the scale of 1
  // the tests' device profiles give), the left button pressed and released there. False when the
  // child did not say where, or its window was not found within the wait.
  bool clickControl(DrivenProcess& child, const std::string& caption) const;

  XvfbDisplay m_display;
  WindowManagerOnDisplay m_windowManager;
  ProgramOnDisplay m_otherProgram;
};

// One program's first click from another program: the photo with an object opened in the program
// (the photo's path its first argument, then the arguments given) on a fresh desktop in the
// folder, another program given the focus, then one click on Object Removal, which shows the
// removal tool's menu. Each step's failure is the test's.
void expectTheFirstClickActs(const std::filesystem::path& folder, const std::string& program,
                             const std::vector<std::string>& argumentsAfterPhoto, const std::string& deviceProfile);

}  // namespace testsupport
