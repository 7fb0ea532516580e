// The operating system's name as its os-release file gives it.
#pragma once

#include <string>

namespace platform {

// PRETTY_NAME of the first readable file of /etc/os-release and /usr/lib/os-release; empty when
// neither names one.
std::string operatingSystemPrettyName();
// PRETTY_NAME of that file's text: the value unquoted, its backslash escapes undone; empty when the
// text has no such line.
std::string osReleasePrettyName(const std::string& text);

}  // namespace platform
