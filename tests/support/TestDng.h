// A small DNG a test writes for itself: a raw mosaic the decoder converts, with an optional JPEG preview.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// A preview picture: height rows of width RGBA pixels.
struct TestDngPreview {
  int width = 0;
  int height = 0;
  const uint8_t* rgba = nullptr;
};

// A 16-bit RGGB mosaic of a horizontal ramp with a brighter lower half, with colour matrix,
// as-shot neutral and white level; with a preview, a second directory holds it as one JPEG strip;
// orientation > 0 is written as the orientation tag. Fails the test when it cannot be written.
void writeTestDng(const std::string& path, int width, int height, const TestDngPreview* preview = nullptr,
                  int orientation = 0);

}  // namespace testsupport
