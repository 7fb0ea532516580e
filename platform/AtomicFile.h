// Replacing a small file so that a crash leaves either its old or its new contents.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Writes the contents to "<path>.writing", flushes it to the disk and renames it over the path;
// false (with nothing left behind) when any step fails.
bool writeFileAtomically(const std::string& path, const std::string& contents);

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace platform
