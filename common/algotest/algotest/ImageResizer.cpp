// The two counting passes of the box filter shared by whole-image and streamed reduction.
#include "algotest/algotest/ImageResizer.h"

#include <algorithm>

#include "algotest/algotest/algotest_assert.h"

namespace {

// Shrinks the image with two counters. For each source pixel, addRow adds it into the current
// accumulator entry and raises a column counter by dstWidth, moving to the next entry when it
// reaches srcWidth. addRows steps the rows the same way and calls emitRow to average and reset the
// accumulator whenever the row counter reaches srcHeight. resize uses a local accumulator and
// counter, while resizeStep keeps them in members across calls. KChannels is the byte count of one
// pixel.
constexpr int KChannels = 4;

}  // namespace

ImageResizer::ImageResizer(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
    : m_src_width(srcWidth), m_src_height(srcHeight), m_dst_width(dstWidth), m_dst_height(dstHeight) {
  ALGOTEST_ASSERT(dstWidth >= 1 && dstHeight >= 1 && dstWidth <= srcWidth && dstHeight <= srcHeight);
}

bool ImageResizer::resize(const unsigned char* src, unsigned char* dst, int srcStride) {
  Accumulator accumulator(static_cast<size_t>(m_dst_width), Entry{});
  int rowCounter = 0;
  addRows(accumulator, rowCounter, src, dst, m_src_height, srcStride);
  return true;
}

int ImageResizer::resizeStep(const unsigned char* src, unsigned char* dst, int rows, int srcStride) {
  // The streaming accumulator is allocated on the first call.
  if (m_accumulator.empty()) m_accumulator.assign(static_cast<size_t>(m_dst_width), Entry{});
  if (m_rows_consumed == m_src_height) return 0;
  // A negative count takes nothing. Example: height 100, 90 rows consumed and rows 20 take 10.
  const int taken = std::clamp(rows, 0, m_src_height - m_rows_consumed);
  m_rows_consumed += taken;
  return addRows(m_accumulator, m_row_counter, src, dst, taken, srcStride);
}

int ImageResizer::addRows(Accumulator& accumulator, int& rowCounter, const unsigned char* src, unsigned char* dst,
                          int rows, int srcStride) const {
  const int stride = srcStride == 0 ? KChannels * m_src_width : srcStride;
  int written = 0;
  for (int y = 0; y < rows; ++y, src += stride) {
    addRow(accumulator, src);
    // Example: srcHeight 10 and dstHeight 4 emit after source rows 3, 5, 8 and 10, leaving the
    // counter at 0. srcHeight rows always emit exactly dstHeight rows.
    rowCounter += m_dst_height;
    if (rowCounter >= m_src_height) {
      emitRow(accumulator, dst + static_cast<size_t>(written) * KChannels * m_dst_width);
      ++written;
      rowCounter -= m_src_height;
    }
  }
  return written;
}

void ImageResizer::addRow(Accumulator& accumulator, const unsigned char* row) const {
  Entry* entry = accumulator.data();
  int columnCounter = 0;
  for (int x = 0; x < m_src_width; ++x, row += KChannels) {
    entry->red += row[0];
    entry->green += row[1];
    entry->blue += row[2];
    // Source alpha is ignored; every pixel counts as 255.
    entry->alpha += 255;
    ++entry->count;
    columnCounter += m_dst_width;
    // Since dstWidth <= srcWidth, the entry advances at most once per pixel. After the last pixel
    // the pointer rests one past the end and is not read.
    if (columnCounter >= m_src_width) {
      ++entry;
      columnCounter -= m_src_width;
    }
  }
}

void ImageResizer::emitRow(Accumulator& accumulator, unsigned char* dst) const {
  for (Entry& entry : accumulator) {
    const uint64_t count = entry.count;
    dst[0] = static_cast<unsigned char>(count ? entry.red / count : 0);
    dst[1] = static_cast<unsigned char>(count ? entry.green / count : 0);
    dst[2] = static_cast<unsigned char>(count ? entry.blue / count : 0);
    dst[3] = static_cast<unsigned char>(count ? entry.alpha / count : 0);
    dst += KChannels;
    // Zeroing the entries readies the accumulator for the next destination row.
    entry = Entry{};
  }
}
