// File names derived from others, kept within what a file system accepts.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The longest file name (in bytes) the file systems we write to accept.
constexpr size_t KMaxFileNameBytes = 255;

// stem + tail with at most maxBytes: the tail (an extension, a number, a marker) is kept whole and
// the stem is cut where a UTF-8 character begins, so no character is split. A tail of maxBytes or
// more is returned as it is.
std::string fileNameWithin(const std::string& stem, const std::string& tail, size_t maxBytes = KMaxFileNameBytes);

}  // namespace platform
