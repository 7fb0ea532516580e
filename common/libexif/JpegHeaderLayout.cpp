// Walks the marker segments of a JPEG header without trusting any fixed header size.
#include "libexif/JpegHeaderLayout.h"

#include <cstring>

namespace {

constexpr unsigned char KMarkerPrefix = 0xFF;
constexpr unsigned char KStartOfImage = 0xD8;
constexpr unsigned char KEndOfImage = 0xD9;
constexpr unsigned char KStartOfScan = 0xDA;
constexpr unsigned char KFirstApplicationMarker = 0xE0;

// Markers that stand alone, without a length field: TEM and the restart markers.
bool isStandaloneMarker(unsigned char marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

}  // namespace

bool JpegHeaderLayout::parse(const unsigned char* data, size_t size, std::string& problem) {
  // Earlier results are cleared first, so a failed parse leaves no stale segments or scan offset.
  m_segments.clear();
  m_scan_offset = 0;
  if (size < 2 || data[0] != KMarkerPrefix || data[1] != KStartOfImage) {
    problem = "does not start with a start-of-image marker";
    return false;
  }

  // Position 2 is just past the start-of-image marker, which gets no segment of its own.
  size_t position = 2;
  while (position < size) {
    const size_t offset = position;
    if (data[position] != KMarkerPrefix) {
      problem = "byte " + std::to_string(data[position]) + " at offset " + std::to_string(position) +
                " where a marker was expected";
      return false;
    }
    // Any number of fill bytes may precede a marker.
    while (position < size && data[position] == KMarkerPrefix) ++position;
    // Fill bytes that run to the very end leave the loop and end in the missing start-of-scan
    // report.
    if (position == size) break;
    const unsigned char marker = data[position++];

    if (marker == KStartOfScan) {
      // The scan's segment is not recorded; scanOffset marks where a writer copies the rest
      // unchanged.
      m_scan_offset = offset;
      return true;
    }
    if (marker == KStartOfImage || marker == KEndOfImage) {
      problem = "marker " + std::to_string(marker) + " at offset " + std::to_string(position - 1) +
                " before the start of scan";
      return false;
    }
    if (isStandaloneMarker(marker)) {
      // A standalone marker's segment is only its fill bytes and marker, with an empty payload
      // starting right after it.
      m_segments.push_back({offset, position - offset, marker, position, 0});
      continue;
    }
    if (size - position < 2) {
      problem = "segment length of marker " + std::to_string(marker) + " at offset " + std::to_string(position) +
                " runs past the end of the " + std::to_string(size) + " bytes";
      return false;
    }
    // A big-endian length that counts its own two bytes: FF E0 00 10 at offset 2 gives 16, so the
    // segment is 18 bytes from offset 2 and its payload is 14 bytes at offset 6.
    const size_t length = (size_t(data[position]) << 8) | data[position + 1];
    // A length under 2 cannot even hold the length field, and one larger than what remains would
    // run past the data.
    if (length < 2 || length > size - position) {
      problem = "segment of marker " + std::to_string(marker) + " at offset " + std::to_string(offset) + " declares " +
                std::to_string(length) + " bytes, " + std::to_string(size - position) + " remain";
      return false;
    }
    m_segments.push_back({offset, position + length - offset, marker, position + 2, length - 2});
    position += length;
  }
  problem = "ends after " + std::to_string(size) + " bytes without a start-of-scan marker";
  return false;
}

bool JpegHeaderLayout::isApplicationSegment(const unsigned char* data, const Segment& segment, int n,
                                            const char* identifier, size_t identifierSize) {
  // n picks the APPn marker counting from APP0; checking payloadSize first keeps memcmp inside the
  // segment.
  return segment.marker == KFirstApplicationMarker + n && segment.payloadSize >= identifierSize &&
         std::memcmp(data + segment.payloadOffset, identifier, identifierSize) == 0;
}
