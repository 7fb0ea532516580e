// EXIF blocks and JPEG files for the EXIF tests, built with the same libraries the engine uses.
#include "tests/common/libexif/ExifTestFiles.h"

#include <jpeglib.h>
#include <libexif/exif-utils.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace exiftest {

// Starts from an empty block in the chosen byte order; every value set later is encoded in that
// order.
ExifBuilder::ExifBuilder(ExifByteOrder order) : m_data(exif_data_new()) {
  exif_data_set_byte_order(m_data, order);
  exif_data_set_data_type(m_data, EXIF_DATA_TYPE_COMPRESSED);
}

ExifBuilder::~ExifBuilder() { exif_data_unref(m_data); }

// Makes a zero-filled entry of size bytes and adds it to the directory, which keeps its own
// reference, so the unref here leaves the directory as owner and the returned pointer valid while
// m_data lives; components is size over the unit size, e.g. 4 bytes of LONG gives 1.
ExifEntry* ExifBuilder::addEntry(ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned int size) {
  ExifEntry* entry = exif_entry_new();
  entry->tag = tag;
  entry->format = format;
  entry->components = size / exif_format_get_size(format);
  entry->size = size;
  entry->data = static_cast<unsigned char*>(std::calloc(size, 1));
  exif_content_add_entry(m_data->ifd[ifd], entry);
  exif_entry_unref(entry);
  return entry;
}

ExifBuilder& ExifBuilder::setShort(ExifIfd ifd, ExifTag tag, unsigned short value) {
  // Encodes the value in the block's byte order, so entryNumber reads it back the same whichever
  // order was chosen.
  exif_set_short(addEntry(ifd, tag, EXIF_FORMAT_SHORT, 2)->data, exif_data_get_byte_order(m_data), value);
  return *this;
}

ExifBuilder& ExifBuilder::setLong(ExifIfd ifd, ExifTag tag, unsigned int value) {
  exif_set_long(addEntry(ifd, tag, EXIF_FORMAT_LONG, 4)->data, exif_data_get_byte_order(m_data), value);
  return *this;
}

ExifBuilder& ExifBuilder::setUndefined(ExifIfd ifd, ExifTag tag, unsigned int size) {
  // Fills the entry with 'x', since only its size matters to the tests.
  std::memset(addEntry(ifd, tag, EXIF_FORMAT_UNDEFINED, size)->data, 'x', size);
  return *this;
}

ExifBuilder& ExifBuilder::withThumbnail() {
  const unsigned char emptyJpeg[] = {0xFF, 0xD8, 0xFF, 0xD9};
  // Frees any earlier thumbnail before installing the new four bytes, so calling it twice does not
  // leak.
  std::free(m_data->data);
  m_data->data = static_cast<unsigned char*>(std::malloc(sizeof(emptyJpeg)));
  std::memcpy(m_data->data, emptyJpeg, sizeof(emptyJpeg));
  m_data->size = sizeof(emptyJpeg);
  return *this;
}

std::vector<unsigned char> ExifBuilder::payload() const {
  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  // exif_data_save_data allocates the encoded bytes; they are copied into the vector and then
  // freed.
  exif_data_save_data(m_data, &bytes, &size);
  std::vector<unsigned char> payload(bytes, bytes + size);
  std::free(bytes);
  return payload;
}

void writeJpeg(const std::string& path, int width, int height, bool jfif,
               const std::vector<std::vector<unsigned char>>& app1Payloads) {
  FILE* file = std::fopen(path.c_str(), "wb");
  // Throws before any libjpeg state exists, so nothing needs cleaning up.
  if (!file) throw std::runtime_error("cannot create " + path);
  jpeg_compress_struct compressor;
  jpeg_error_mgr errors;
  compressor.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compressor);
  jpeg_stdio_dest(&compressor, file);
  compressor.image_width = width;
  compressor.image_height = height;
  compressor.input_components = 3;
  compressor.in_color_space = JCS_RGB;
  jpeg_set_defaults(&compressor);
  // With jfif false libjpeg writes no APP0 segment, so any APP1 segment follows SOI directly.
  compressor.write_JFIF_header = jfif ? TRUE : FALSE;
  jpeg_start_compress(&compressor, TRUE);
  // Markers written after jpeg_start_compress and before the first scanline go into the header, in
  // the order given.
  for (const std::vector<unsigned char>& payload : app1Payloads) {
    jpeg_write_marker(&compressor, JPEG_APP0 + 1, payload.data(), static_cast<unsigned int>(payload.size()));
  }
  std::vector<unsigned char> row(3 * width);
  while (compressor.next_scanline < compressor.image_height) {
    for (int x = 0; x < width; ++x) {
      // Red rises across the row and green down the rows, e.g. x = 8 of width 16 gives 255 * 8 /
      // 16 = 127; blue stays 128.
      row[3 * x] = static_cast<unsigned char>(255 * x / width);
      row[3 * x + 1] = static_cast<unsigned char>(255 * compressor.next_scanline / height);
      row[3 * x + 2] = 128;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&compressor, rows, 1);
  }
  jpeg_finish_compress(&compressor);
  jpeg_destroy_compress(&compressor);
  std::fclose(file);
}

long entryNumber(ExifData* data, ExifIfd ifd, ExifTag tag) {
  ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
  if (!entry) return -1;
  const ExifByteOrder order = exif_data_get_byte_order(data);
  // Any format other than SHORT is read as LONG.
  return entry->format == EXIF_FORMAT_SHORT ? exif_get_short(entry->data, order) : exif_get_long(entry->data, order);
}

}  // namespace exiftest
