// Writes PNG fixtures with libpng.
#include "tests/common/algotest/algotest/PngTestFiles.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

namespace bitmaptest {

void writePng(const std::string& path, const PngFixture& fixture) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot create " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette is read in RGB triples, and a trailing partial triple is dropped: 7 bytes give 2
  // colours.
  if (!fixture.palette.empty()) {
    std::vector<png_color> colors;
    for (size_t i = 0; i + 2 < fixture.palette.size(); i += 3) {
      colors.push_back({fixture.palette[i], fixture.palette[i + 1], fixture.palette[i + 2]});
    }
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  }
  // The transparency bytes go in as alpha values per palette entry; no single transparent colour
  // is given.
  if (!fixture.transparency.empty()) {
    png_set_tRNS(png, info, fixture.transparency.data(), static_cast<int>(fixture.transparency.size()), nullptr);
  }
  png_write_info(png, info);
  // The row length is the total byte count divided by the height, so rows must hold height rows of
  // equal length: 24 bytes at height 4 give 6 bytes per row.
  const size_t rowBytes = fixture.rows.size() / fixture.height;
  for (int y = 0; y < fixture.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(fixture.rows.data() + y * rowBytes));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

}  // namespace bitmaptest
