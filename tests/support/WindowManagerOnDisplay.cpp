// openbox on a test's X display: its configuration written, the wait until it has taken the display's windows over.
#include "tests/support/WindowManagerOnDisplay.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/ProgramOnPath.h"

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

// What xprop prints for a window property that names a window.
constexpr char KNamesAWindow[] = "window id #";
// Far longer than xprop takes to answer on an idle machine.
constexpr std::chrono::seconds KXpropWait{10};

// Whether a window manager has announced itself on the display's root window.
bool windowManagerAnnounced(const std::string& display) {
  const std::optional<std::string> answer = outputOnDisplay(display, "xprop -root _NET_SUPPORTING_WM_CHECK", KXpropWait);
  return answer && answer->find(KNamesAWindow) != std::string::npos;
}

}  // namespace

bool WindowManagerOnDisplay::installed() {
  return programOnPath("openbox") && programOnPath("xprop");
}

bool WindowManagerOnDisplay::start(const std::string& display, const fs::path& folder) {
  const fs::path configuration = folder / "rc.xml";
  fs::create_directories(folder);
  std::ofstream(configuration) << KOpenboxConfiguration;
  std::vector<std::string> variables;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    variables.push_back(std::string(name) + "=" + (folder / name).string());
  if (!m_openbox.start({"openbox", "--sm-disable", "--config-file", configuration.string()}, display, variables))
    return false;
  LoadScaledDeadline deadline(std::chrono::seconds(10));
  while (!deadline.passed()) {
    if (!m_openbox.running()) return false;
    if (windowManagerAnnounced(display)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  m_openbox.stop();
  return false;
}

}  // namespace testsupport
