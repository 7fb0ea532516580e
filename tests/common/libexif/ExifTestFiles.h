// Fixtures of the EXIF tests: EXIF blocks built with libexif and small JPEG files written with libjpeg.
#pragma once

#include <libexif/exif-data.h>

#include <string>
#include <vector>

namespace exiftest {

// An EXIF block under construction, encoded as the payload of an APP1 segment ("Exif" header first).
class ExifBuilder {
 public:
  explicit ExifBuilder(ExifByteOrder order);
  ExifBuilder(const ExifBuilder&) = delete;
  ExifBuilder& operator=(const ExifBuilder&) = delete;
  ~ExifBuilder();

  ExifBuilder& setShort(ExifIfd ifd, ExifTag tag, unsigned short value);
  ExifBuilder& setLong(ExifIfd ifd, ExifTag tag, unsigned int value);
  // An UNDEFINED entry of size bytes, to make a block as large as a test needs.
  ExifBuilder& setUndefined(ExifIfd ifd, ExifTag tag, unsigned int size);
  // libexif keeps the thumbnail directory (IFD 1) of a block it reads only when there is a thumbnail.
  ExifBuilder& withThumbnail();
  std::vector<unsigned char> payload() const;

 private:
  ExifEntry* addEntry(ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned int size);

  ExifData* m_data;
};

// Writes a width x height JPEG of a colour gradient with libjpeg. With jfif the file starts with
// the library's 18-byte JFIF APP0 segment; every APP1 payload follows as its own segment.
void writeJpeg(const std::string& path, int width, int height, bool jfif,
               const std::vector<std::vector<unsigned char>>& app1Payloads = {});

// The value of a SHORT or LONG entry, read in the data's byte order; -1 when the entry is missing.
long entryNumber(ExifData* data, ExifIfd ifd, ExifTag tag);

}  // namespace exiftest
