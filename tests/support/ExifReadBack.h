// Reading the EXIF block of a saved JPEG back with libexif: entries as text or numbers, and whether a thumbnail came along.
#pragma once

#include <libexif/exif-data.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

// An EXIF block read from an encoded JPEG; the executable links libexif.
class ExifReadBack {
 public:
  explicit ExifReadBack(const std::vector<uint8_t>& jpeg)
      : m_data(exif_data_new_from_data(jpeg.data(), static_cast<unsigned int>(jpeg.size()))) {}
  ~ExifReadBack() {
    if (m_data) exif_data_unref(m_data);
  }
  ExifReadBack(const ExifReadBack&) = delete;
  ExifReadBack& operator=(const ExifReadBack&) = delete;

  bool read() const { return m_data != nullptr; }
  ExifEntry* entry(ExifIfd ifd, ExifTag tag) const { return exif_content_get_entry(m_data->ifd[ifd], tag); }
  // An ASCII entry's text, "<none>" when there is no such entry.
  std::string text(ExifIfd ifd, ExifTag tag) const {
    ExifEntry* found = entry(ifd, tag);
    if (!found || found->format != EXIF_FORMAT_ASCII) return "<none>";
    const char* characters = reinterpret_cast<const char*>(found->data);
    return std::string(characters, strnlen(characters, found->size));
  }
  // A SHORT or LONG entry's value; -1 when there is no such entry, -2 for another format.
  long number(ExifIfd ifd, ExifTag tag) const {
    ExifEntry* found = entry(ifd, tag);
    if (!found) return -1;
    const ExifByteOrder order = exif_data_get_byte_order(m_data);
    if (found->format == EXIF_FORMAT_SHORT) return exif_get_short(found->data, order);
    if (found->format == EXIF_FORMAT_LONG) return exif_get_long(found->data, order);
    return -2;
  }
  unsigned thumbnailEntries() const { return m_data->ifd[EXIF_IFD_1]->count; }
  bool hasThumbnail() const { return m_data->data != nullptr && m_data->size > 0; }

 private:
  ExifData* m_data;
};

}  // namespace testsupport
