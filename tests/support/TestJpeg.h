// A small JPEG a test writes for itself: smooth colours, optionally with a dark square.
#pragma once

#include <string>

namespace testsupport {

// Writes a JPEG of width x height smooth colours (red grows to the right, green downwards, blue
// 128 throughout), with a dark square of the side at (left, top) when the side is above 0. False
// when the file cannot be written.
bool writeSmoothJpeg(const std::string& path, int width, int height, int left = 0, int top = 0, int side = 0);

}  // namespace testsupport
