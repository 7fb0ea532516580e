// A window manager on a test's X display: openbox with a configuration of the test's own, so that windows there are framed, placed and focused as on a person's desktop.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/ProgramOnDisplay.h"

namespace testsupport {

// Starts nothing until start(); openbox is ended with the object.
class WindowManagerOnDisplay {
 public:
  // Whether openbox is on PATH.
  static bool installed();
  // Starts openbox on the display with a fresh configuration in the folder (its XDG folders there,
  // never the user's, and a configuration whose one binding is a desktop's usual: a press of the
  // left button on a window focuses and raises it, and the press goes on to the window), then
  // waits until it manages windows: the root window's _NET_SUPPORTING_WM_CHECK names its window.
  // False when openbox ended or did not manage windows within a wait stretched by the load.
  bool start(const std::string& display, const std::filesystem::path& folder);

 private:
  ProgramOnDisplay m_openbox;
};

}  // namespace testsupport
