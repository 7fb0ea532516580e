// Writing the end-to-end tests' photo as a JPEG.
#include "tests/support/ObjectPhoto.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <vector>

namespace testsupport {

std::vector<std::vector<PhotoPoint>> strokesOverObject() {
  constexpr float KMargin = 40, KRowSpacing = 60, KPointSpacing = 40;
  constexpr float KLeft = ObjectPhoto::KObjectLeft - KMargin, KRight = ObjectPhoto::KObjectLeft + ObjectPhoto::KObjectSide + KMargin;
  constexpr float KTop = ObjectPhoto::KObjectTop - KMargin, KBottom = ObjectPhoto::KObjectTop + ObjectPhoto::KObjectSide + KMargin;
  std::vector<std::vector<PhotoPoint>> rows;
  for (float y = KTop; y <= KBottom; y += KRowSpacing) {
    std::vector<PhotoPoint>& row = rows.emplace_back();
    for (float x = KLeft; x <= KRight; x += KPointSpacing) row.push_back({x, y});
  }
  return rows;
}

void writeObjectPhotoJpeg(const std::string& path, int width, int height, int left, int top, int side) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  jpeg_compress_struct compress{};
  jpeg_error_mgr errors{};
  compress.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compress);
  jpeg_stdio_dest(&compress, file);
  compress.image_width = static_cast<JDIMENSION>(width);
  compress.image_height = static_cast<JDIMENSION>(height);
  compress.input_components = 3;
  compress.in_color_space = JCS_RGB;
  jpeg_set_defaults(&compress);
  jpeg_set_quality(&compress, 90, TRUE);
  jpeg_start_compress(&compress, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<JSAMPLE>(x * 255 / width);
      row[x * 3 + 1] = static_cast<JSAMPLE>(y * 255 / height);
      row[x * 3 + 2] = static_cast<JSAMPLE>(128);
      if (x >= left && x < left + side && y >= top && y < top + side) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = 20;
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&compress, &pointer, 1);
  }
  jpeg_finish_compress(&compress);
  jpeg_destroy_compress(&compress);
  ASSERT_EQ(std::fclose(file), 0) << path;
}

}  // namespace testsupport
