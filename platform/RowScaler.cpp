// The row-fed box average behind the gallery's scaled decodes.
#include "platform/RowScaler.h"

#include <cairo.h>

#include <algorithm>

#include "platform/PlatformImageCodecs.h"

namespace platform {

// Sizes outside 1..source leave m_surface null, so ready() is false and addRow and finish do
// nothing. Each source column is mapped to the target column it falls into, and each target column
// counts its sources. For example, a source width of 5 shrunk to 2 maps columns 0 to 4 onto
// 0,0,0,1,1, which gives counts of 3 and 2.
RowScaler::RowScaler(int sourceWidth, int sourceHeight, int width, int height)
    : m_sourceWidth(sourceWidth), m_sourceHeight(sourceHeight), m_width(width), m_height(height) {
  if (width < 1 || height < 1 || width > sourceWidth || height > sourceHeight) return;
  m_surface = createImageSurface(width, height);
  if (!m_surface) return;
  m_column.resize(static_cast<size_t>(sourceWidth));
  m_columnCount.assign(static_cast<size_t>(width), 0);
  for (int x = 0; x < sourceWidth; ++x) {
    m_column[static_cast<size_t>(x)] = static_cast<int>(int64_t{x} * width / sourceWidth);
    ++m_columnCount[static_cast<size_t>(m_column[static_cast<size_t>(x)])];
  }
  // Because width is at most sourceWidth, every target column receives at least one source column,
  // so no count is zero.
  m_sums.assign(static_cast<size_t>(width) * 4, 0);
}

RowScaler::~RowScaler() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

void RowScaler::addRow(const uint32_t* row) {
  // Rows beyond sourceHeight are ignored, so extra calls cannot write past the surface.
  if (!m_surface || m_sourceRow >= m_sourceHeight) return;
  for (int x = 0; x < m_sourceWidth; ++x) {
    const uint32_t pixel = row[x];
    uint64_t* sum = &m_sums[static_cast<size_t>(m_column[static_cast<size_t>(x)]) * 4];
    // Each channel byte is summed on its own into 64-bit sums. Premultiplied words can be averaged
    // channel by channel without weighting by alpha.
    sum[0] += pixel >> 24;
    sum[1] += (pixel >> 16) & 255;
    sum[2] += (pixel >> 8) & 255;
    sum[3] += pixel & 255;
  }
  ++m_rowsGathered;
  ++m_sourceRow;
  // The target row this source row falls into is complete when the next source row falls below it.
  const int64_t target = int64_t{m_sourceRow - 1} * m_height / m_sourceHeight;
  // For a source height of 5 shrunk to 2, rows 0 to 4 map to target rows 0,0,0,1,1. After the
  // third row, m_sourceRow is 3 and 3*2/5 = 1 differs from 0, so target row 0 is written from 3
  // rows.
  if (m_sourceRow == m_sourceHeight || int64_t{m_sourceRow} * m_height / m_sourceHeight != target) flushRow();
}

void RowScaler::flushRow() {
  const int64_t target = int64_t{m_sourceRow - 1} * m_height / m_sourceHeight;
  auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface) +
                                          static_cast<size_t>(target) * cairo_image_surface_get_stride(m_surface));
  for (int x = 0; x < m_width; ++x) {
    uint64_t* sum = &m_sums[static_cast<size_t>(x) * 4];
    // The divisor is the source pixels in this target pixel: its columns times the rows gathered,
    // for example 3 × 3 = 9.
    const uint64_t count = uint64_t{m_columnCount[static_cast<size_t>(x)]} * static_cast<uint64_t>(m_rowsGathered);
    // Adding half the count rounds to the nearest value instead of truncating.
    auto mean = [count](uint64_t value) { return static_cast<uint32_t>((value + count / 2) / count); };
    out[x] = (mean(sum[0]) << 24) | (mean(sum[1]) << 16) | (mean(sum[2]) << 8) | mean(sum[3]);
    // The sums are cleared here, so the next target row starts from zero.
    std::fill(sum, sum + 4, 0);
  }
  m_rowsGathered = 0;
}

cairo_surface_t* RowScaler::finish() {
  // The pixels were written through the raw data pointer, so cairo is told they changed. Clearing
  // m_surface hands ownership to the caller and stops the destructor from destroying it.
  if (!m_surface || m_sourceRow != m_sourceHeight) return nullptr;
  cairo_surface_mark_dirty(m_surface);
  cairo_surface_t* surface = m_surface;
  m_surface = nullptr;
  return surface;
}

cairo_surface_t* RowScaler::shrink(cairo_surface_t* source, int width, int height) {
  const int sourceWidth = cairo_image_surface_get_width(source), sourceHeight = cairo_image_surface_get_height(source);
  RowScaler scaler(sourceWidth, sourceHeight, width, height);
  if (!scaler.ready()) return nullptr;
  // Pending cairo drawing is flushed so the raw data reflects it before it is read.
  cairo_surface_flush(source);
  const unsigned char* pixels = cairo_image_surface_get_data(source);
  const int stride = cairo_image_surface_get_stride(source);
  for (int y = 0; y < sourceHeight; ++y)
    scaler.addRow(reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * stride));
  return scaler.finish();
}

}  // namespace platform
