// A program's window maximised through the window manager on a test's X display, as a person's click on its maximise button does.
#pragma once

#include <optional>
#include <string>

#include "tests/support/XDisplayConnection.h"

namespace testsupport {

// Asks the window manager to maximise the top-level window of the process (the window among
// those the manager lists whose _NET_WM_PID is the process): the _NET_WM_STATE message adding
// both maximised states. Waits until the manager has done it: the window in both states, with
// the size the manager gives a maximised window (its work area less the frame). Answers that size
// as X reports it; nullopt when there was no such window or it was not maximised in time.
std::optional<XWindowSize> maximiseWindowOf(const std::string& display, int pid);

}  // namespace testsupport
