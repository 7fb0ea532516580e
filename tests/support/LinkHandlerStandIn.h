// A stand-in desktop program registered for one kind of link, recording how it was started.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Registers a small script as the user's default program for links of the scheme (its desktop
// entry in $XDG_DATA_HOME/applications, the default in $XDG_CONFIG_HOME/mimeapps.list) and points
// the system's XDG data and config folders at nothing, so that no program of this machine answers.
// The script appends each argument it is started with, one a line, to recordPath.
//
// GIO reads the lists once per process: call it before anything in the process asks for a
// program, with XDG_DATA_HOME and XDG_CONFIG_HOME already the test's own.
void installLinkHandlerStandIn(const std::string& scheme, const std::filesystem::path& recordPath);

// The recorded lines once there are at least count of them, or what there is after a few seconds.
std::vector<std::string> linkHandlerStandInRecord(const std::filesystem::path& recordPath, size_t count);

}  // namespace testsupport
