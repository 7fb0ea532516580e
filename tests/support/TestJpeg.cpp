// Writing the tests' smooth-colour JPEGs with libjpeg and their EXIF blocks with libexif.
#include "tests/support/TestJpeg.h"

#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// Options shared by the public writers; the defaults give a middle blue, quality 90, no dark
// square, baseline coding and no APP1 marker.
struct SmoothJpegLook {
  int blue = 128;
  int quality = 90;
  int left = 0, top = 0, side = 0;  // the dark square, none when side is 0
  bool progressive = false;
  // Not owned: the vector must outlive the write call.
  const std::vector<uint8_t>* app1 = nullptr;
};

bool writeSmoothJpegLook(const std::string& path, int width, int height, const SmoothJpegLook& look) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct compress{};
  jpeg_error_mgr errors{};
  // The standard error manager's handler ends the process on a libjpeg error, so false comes only
  // from fopen or fclose.
  compress.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compress);
  jpeg_stdio_dest(&compress, file);
  compress.image_width = static_cast<JDIMENSION>(width);
  compress.image_height = static_cast<JDIMENSION>(height);
  compress.input_components = 3;
  compress.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so the input format has to be set before it.
  jpeg_set_defaults(&compress);
  jpeg_set_quality(&compress, look.quality, TRUE);
  // Set after the quality so that the progressive scan script goes with the final settings.
  if (look.progressive) jpeg_simple_progression(&compress);
  jpeg_start_compress(&compress, TRUE);
  // A marker must be written after jpeg_start_compress and before the first scanline; APP0 + 1 is
  // the APP1 segment, where EXIF blocks live. An empty vector writes no marker.
  if (look.app1 != nullptr && !look.app1->empty())
    jpeg_write_marker(&compress, JPEG_APP0 + 1, look.app1->data(), static_cast<unsigned int>(look.app1->size()));
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red rises left to right and green top to bottom; for example, with width 256 the pixel at
      // x = 128 gets red 128 * 255 / 256 = 127.
      row[x * 3] = static_cast<JSAMPLE>(x * 255 / width);
      row[x * 3 + 1] = static_cast<JSAMPLE>(y * 255 / height);
      row[x * 3 + 2] = static_cast<JSAMPLE>(look.blue);
      // The square covers the half-open ranges [left, left + side) and [top, top + side); a side
      // of 0 matches no pixel.
      if (x >= look.left && x < look.left + look.side && y >= look.top && y < look.top + look.side)
        row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = 20;
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&compress, &pointer, 1);
  }
  jpeg_finish_compress(&compress);
  jpeg_destroy_compress(&compress);
  // Only the close result is reported, since writes to the file are buffered until then.
  return std::fclose(file) == 0;
}

}  // namespace

bool writeSmoothJpeg(const std::string& path, int width, int height, int left, int top, int side) {
  SmoothJpegLook look;
  look.left = left;
  look.top = top;
  look.side = side;
  return writeSmoothJpegLook(path, width, height, look);
}

bool writeProgressiveSmoothJpeg(const std::string& path, int width, int height) {
  SmoothJpegLook look;
  look.progressive = true;
  return writeSmoothJpegLook(path, width, height, look);
}

bool writeSmoothJpegWithApp1(const std::string& path, int width, int height, int blue, int quality,
                             const std::vector<uint8_t>& app1) {
  SmoothJpegLook look;
  look.blue = blue;
  look.quality = quality;
  look.app1 = &app1;
  return writeSmoothJpegLook(path, width, height, look);
}

std::vector<uint8_t> exifPayload(int orientation, const std::vector<uint8_t>& jpegThumbnail) {
  ExifData* exif = exif_data_new();
  // Every value in the block, the orientation included, is stored little-endian.
  exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
  if (orientation != 0) {
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
    // The content keeps its own reference to the entry, so this drops only the local one.
    exif_entry_unref(entry);
  }
  if (!jpegThumbnail.empty()) {
    // Thumbnail bytes set as the ExifData's data are written into the block by the save, and
    // exif_data_unref frees them with the rest.
    exif->data = static_cast<unsigned char*>(std::malloc(jpegThumbnail.size()));
    std::memcpy(exif->data, jpegThumbnail.data(), jpegThumbnail.size());
    exif->size = static_cast<unsigned int>(jpegThumbnail.size());
  }
  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  exif_data_save_data(exif, &bytes, &size);
  // The buffer comes from libexif and is copied out before it is freed; with nothing saved, bytes
  // stays null and the payload is empty.
  std::vector<uint8_t> payload(bytes, bytes + size);
  std::free(bytes);
  exif_data_unref(exif);
  return payload;
}

}  // namespace testsupport
