// PNG fixtures of the bitmap-file tests, written with libpng in the forms the engine does not write.
#pragma once

#include <string>
#include <vector>

namespace bitmaptest {

struct PngFixture {
  int width;
  int height;
  int colorType;  // PNG_COLOR_TYPE_...
  int bitDepth;
  // Rows as libpng takes them: packed samples, 16-bit samples high byte first.
  std::vector<unsigned char> rows;
  // RGB triples of a palette image, and the alpha values of its transparency chunk.
  std::vector<unsigned char> palette;
  std::vector<unsigned char> transparency;
};

void writePng(const std::string& path, const PngFixture& fixture);

}  // namespace bitmaptest
