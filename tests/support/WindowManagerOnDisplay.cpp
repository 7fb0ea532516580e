// openbox on a test's X display: its configuration written, the wait until it has taken the display's windows over.
#include "tests/support/WindowManagerOnDisplay.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/ProgramOnPath.h"
#include "tests/support/XDisplayConnection.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// Click to focus, as openbox's own default has it; followMouse off, so that where the pointer
// rests never moves the focus.
constexpr char KOpenboxConfiguration[] = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus>
    <focusNew>yes</focusNew>
    <followMouse>no</followMouse>
  </focus>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press">
        <action name="Focus"/>
        <action name="Raise"/>
      </mousebind>
    </context>
  </mouse>
</openbox_config>
)XML";

}  // namespace

bool WindowManagerOnDisplay::installed() { return programOnPath("openbox"); }

bool WindowManagerOnDisplay::start(const std::string& display, const fs::path& folder) {
  const fs::path configuration = folder / "rc.xml";
  fs::create_directories(folder);
  std::ofstream(configuration) << KOpenboxConfiguration;
  std::vector<std::string> variables;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    variables.push_back(std::string(name) + "=" + (folder / name).string());
  if (!m_openbox.start({"openbox", "--sm-disable", "--config-file", configuration.string()}, display, variables))
    return false;
  const XDisplayConnection x(display);
  LoadScaledDeadline deadline(std::chrono::seconds(10));
  while (x && !deadline.passed()) {
    if (!m_openbox.running()) return false;
    // A window manager announces itself by naming its own window on the root window.
    if (!x.property(x.rootWindow(), "_NET_SUPPORTING_WM_CHECK").empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  m_openbox.stop();
  return false;
}

}  // namespace testsupport
