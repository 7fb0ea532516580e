// Replacing a small file so that a crash leaves either its old or its new contents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Writes the contents to "<path>.writing", flushes it to the disk and renames it over the path;
// false (with nothing left behind) when any step fails.
bool writeFileAtomically(const std::string& path, const std::string& contents);
// The same for bytes; with mayReplace false the rename fails (nothing left behind) when the path
// is taken by then, so that a new file never takes the place of another.
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, bool mayReplace);

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace platform
