// Where the marker segments of a JPEG file's header lie, from the start-of-image marker to the scan.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The segments between the start-of-image marker and the first start-of-scan marker of a JPEG
// file held in memory, so that a writer can drop or replace header segments and copy the rest
// byte for byte.
class JpegHeaderLayout {
 public:
  struct Segment {
    // First byte of the segment, fill bytes before its marker included.
    size_t offset;
    // Bytes from offset to the end of the segment.
    size_t size;
    unsigned char marker;
    // The bytes after the marker's length field, and how many there are.
    size_t payloadOffset;
    size_t payloadSize;
  };

  // Walks the segments of size bytes of data. Returns false and a description with the offending
  // numbers in problem when the data does not start with a start-of-image marker, a segment runs
  // past the end, or the end comes before a start-of-scan marker.
  bool parse(const unsigned char* data, size_t size, std::string& problem);

  // True when the segment is an APPn segment whose payload begins with the given identifier.
  static bool isApplicationSegment(const unsigned char* data, const Segment& segment, int n, const char* identifier,
                                   size_t identifierSize);

  const std::vector<Segment>& segments() const { return m_segments; }
  // Offset of the first start-of-scan marker (its fill bytes included): the image data.
  size_t scanOffset() const { return m_scan_offset; }

 private:
  std::vector<Segment> m_segments;
  size_t m_scan_offset = 0;
};
