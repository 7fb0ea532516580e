// The stand-in xdg-open every test process finds first on PATH, so that no test hands a link or a
// folder to this machine's desktop programs.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace testsupport {

// Where the stand-in appends each argument it is started with, one a line; nothing is recorded
// while it is unset.
inline constexpr const char* KXdgOpenStandInLog = "XDG_OPEN_STAND_IN_LOG";
// The exit status it ends with; 0 (opened) while it is unset.
inline constexpr const char* KXdgOpenStandInStatus = "XDG_OPEN_STAND_IN_STATUS";

// Writes the stand-in as folder/xdg-open; the caller puts the folder first on PATH.
inline void writeXdgOpenStandIn(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "xdg-open";
  std::ofstream(script) << "#!/bin/sh\n"
                        << "if [ -n \"$" << KXdgOpenStandInLog << "\" ]; then\n"
                        << "  for argument in \"$@\"; do printf '%s\\n' \"$argument\" >> \"$" << KXdgOpenStandInLog
                        << "\"; done\n"
                        << "fi\n"
                        << "exit \"${" << KXdgOpenStandInStatus << ":-0}\"\n";
  chmod(script.c_str(), 0755);
}

}  // namespace testsupport
