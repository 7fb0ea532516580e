// Finding a process's window among those the window manager lists, asking for it maximised, and waiting until it is.
#include "tests/support/MaximisedWindow.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {
namespace {

// The values a _NET_WM_STATE message carries, as window managers read them: add the states, asked by
// a window's own program.
constexpr long KAddStates = 1;
constexpr long KAskedByProgram = 1;

std::optional<unsigned long> managedWindowOf(const XDisplayConnection& x, int pid) {
  for (const unsigned long window : x.property(x.rootWindow(), "_NET_CLIENT_LIST"))
    if (x.property(window, "_NET_WM_PID") == std::vector<unsigned long>{static_cast<unsigned long>(pid)}) return window;
  return std::nullopt;
}

bool hasState(const XDisplayConnection& x, unsigned long window, const std::string& state) {
  const std::vector<unsigned long> states = x.property(window, "_NET_WM_STATE");
  return std::find(states.begin(), states.end(), x.atom(state)) != states.end();
}

// The size a maximised window has inside its frame: the current desktop's work area less the
// frame's left, right, top and bottom; nullopt while the manager has not published them.
std::optional<XWindowSize> maximisedSize(const XDisplayConnection& x, unsigned long window) {
  const std::vector<unsigned long> desktop = x.property(x.rootWindow(), "_NET_CURRENT_DESKTOP");
  const std::vector<unsigned long> areas = x.property(x.rootWindow(), "_NET_WORKAREA");
  const std::vector<unsigned long> frame = x.property(window, "_NET_FRAME_EXTENTS");
  const size_t area = 4 * (desktop.empty() ? 0 : desktop[0]);
  if (areas.size() < area + 4 || frame.size() != 4) return std::nullopt;
  return XWindowSize{static_cast<int>(areas[area + 2] - frame[0] - frame[1]),
                     static_cast<int>(areas[area + 3] - frame[2] - frame[3])};
}

// The manager sets the states before it resizes the window: both states and the size must be there.
std::optional<XWindowSize> sizeOnceMaximised(const XDisplayConnection& x, unsigned long window) {
  if (!hasState(x, window, "_NET_WM_STATE_MAXIMIZED_VERT") || !hasState(x, window, "_NET_WM_STATE_MAXIMIZED_HORZ"))
    return std::nullopt;
  const std::optional<XWindowSize> size = x.size(window);
  return size && size == maximisedSize(x, window) ? size : std::nullopt;
}

}  // namespace

std::optional<XWindowSize> maximiseWindowOf(const std::string& display, int pid) {
  XDisplayConnection x(display);
  if (!x) return std::nullopt;
  LoadScaledDeadline deadline(std::chrono::seconds(10));
  std::optional<unsigned long> window;
  while (!(window = managedWindowOf(x, pid))) {
    if (deadline.passed()) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  x.askWindowManager(*window, "_NET_WM_STATE",
                     {KAddStates, static_cast<long>(x.atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                      static_cast<long>(x.atom("_NET_WM_STATE_MAXIMIZED_HORZ")), KAskedByProgram});
  for (;;) {
    if (const std::optional<XWindowSize> size = sizeOnceMaximised(x, *window)) return size;
    if (deadline.passed()) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testsupport
