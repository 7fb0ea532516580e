// The os-release file's PRETTY_NAME.
#include "platform/OsRelease.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

// A value as the shell would read it: quotes taken off, backslash escapes undone inside them.
std::string unquotedOsReleaseValue(const std::string& value) {
  if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front()) return value;
  std::string text;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    if (value[i] == '\\' && i + 2 < value.size()) ++i;
    text += value[i];
  }
  return text;
}

}  // namespace

std::string osReleasePrettyName(const std::string& text) {
  static const std::string key = "PRETTY_NAME=";
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (line.compare(0, key.size(), key) == 0) return unquotedOsReleaseValue(line.substr(key.size()));
  return {};
}

std::string operatingSystemPrettyName() {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream file(path);
    if (!file) continue;
    std::ostringstream text;
    text << file.rdbuf();
    return osReleasePrettyName(text.str());
  }
  return {};
}

}  // namespace platform
