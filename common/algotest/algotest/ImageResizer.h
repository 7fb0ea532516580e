// Box-filter reduction of RGBA images, in one call or band by band while the source rows arrive.
#pragma once

#include <cstdint>
#include <vector>

// Shrinks a srcWidth x srcHeight RGBA image to dstWidth x dstHeight: source column x lands in
// destination column x * dstWidth / srcWidth and likewise for rows; each destination pixel is the
// mean of its source pixels, with alpha 255. Only one accumulator row of destination width is
// kept, so a picture can be shrunk while it is decoded. Not for use by two threads at once.
class ImageResizer {
 public:
  // Stops the process when the destination is larger than the source in either dimension or
  // empty: the resizer only shrinks.
  ImageResizer(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

  // Shrinks a whole image into dst (packed rows of 4 * dstWidth bytes). srcStride is the byte
  // distance between source rows, 0 meaning 4 * srcWidth. Leaves the streaming state untouched,
  // so it may be called again; returns true.
  bool resize(const unsigned char* src, unsigned char* dst, int srcStride);

  // Consumes the next `rows` source rows (fewer when the source ends) and writes each destination
  // row once it is complete, packed one after the other from dst. Returns how many destination
  // rows this call wrote; 0 once every source row has been consumed.
  int resizeStep(const unsigned char* src, unsigned char* dst, int rows, int srcStride);

 private:
  // The running sums of one destination pixel. 64-bit, since a large reduction (a whole photo
  // into a few pixels) sums more than 2^32 / 255 source pixels into one entry.
  struct Entry {
    uint64_t red;
    uint64_t green;
    uint64_t blue;
    uint64_t alpha;
    uint64_t count;
  };
  using Accumulator = std::vector<Entry>;

  // Feeds `rows` source rows through both passes; rowCounter carries the vertical position.
  int addRows(Accumulator& accumulator, int& rowCounter, const unsigned char* src, unsigned char* dst, int rows,
              int srcStride) const;
  void addRow(Accumulator& accumulator, const unsigned char* row) const;
  void emitRow(Accumulator& accumulator, unsigned char* dst) const;

  int m_src_width;
  int m_src_height;
  int m_dst_width;
  int m_dst_height;
  Accumulator m_accumulator;
  int m_row_counter = 0;
  int m_rows_consumed = 0;
};
