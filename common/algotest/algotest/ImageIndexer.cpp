// Building the clamped row and column tables of an indexer, and copying pixels between indexers.
#include "algotest/algotest/ImageIndexer.h"

#include <algorithm>
#include <cstring>

#include "algotest/algotest/TypedImage.h"
#include "algotest/algotest/algotest_assert.h"

namespace algotest {

// The border is at least KMinIndexerBorder: asking for 0 gives 32. Columns hold byte offsets (x ·
// bytes per pixel) and rows hold byte pointers, so a channel view of a wider pixel works through
// the same tables.
template <class T>
ImageIndexer<T>::ImageIndexer(TypedImage<T>& image, int border, int channelOffset, int channels)
    : m_width(image.getWidth()),
      m_height(image.getHeight()),
      m_channels(channels),
      m_border(std::max(border, KMinIndexerBorder)) {
  const int stride = image.getBytesPerPixel();
  // A 3-channel 8-bit image viewed whole (offset 0, 3 channels, 3 bytes per pixel) is contiguous.
  // A one-channel view at offset 1 of that image is not, because its pixels lie 3 bytes apart.
  m_contiguous = channelOffset == 0 && image.isPixelContinuous() && channels == image.getNumChannels() &&
                 stride == channels * static_cast<int>(sizeof(T));
  m_scanline_sequential = m_contiguous && image.isScanlineSequential();

  m_tables = ref_ptr<Tables>(new Tables);
  std::vector<unsigned char*>& rows = m_tables->rows;
  std::vector<int32_t>& columns = m_tables->columns;
  // For height 100 and border 32 the table has 164 entries. Entry 0 is y = -32 and entry 163 is y
  // = 131.
  rows.resize(static_cast<size_t>(m_height) + 2 * static_cast<size_t>(m_border));
  columns.resize(static_cast<size_t>(m_width) + 2 * static_cast<size_t>(m_border));

  // An empty image has no edge to clamp to: its tables stay null and zero.
  if (m_height > 0) {
    const size_t channelBytes = static_cast<size_t>(channelOffset) * sizeof(T);
    for (int y = -m_border; y < m_height + m_border; ++y) {
      // Clamping makes every row outside the image repeat an edge row. Rows -32 to 0 point at row
      // 0 and rows 99 to 131 at row 99, each moved on by channelOffset channels.
      rows[y + m_border] = image.getRowPointer(std::clamp(y, 0, m_height - 1)) + channelBytes;
    }
  }
  if (m_width > 0) {
    for (int x = -m_border; x < m_width + m_border; ++x) columns[x + m_border] = std::clamp(x, 0, m_width - 1) * stride;
  }
  // The tables are offset by the border, so m_rows[-border] and m_columns[-border] are the first
  // entries.
  m_rows = rows.data() + m_border;
  m_columns = columns.data() + m_border;
}

template <class T>
ImageIndexer<T>::ImageIndexer(const ref_ptr<TypedImage<T>>& image, int border)
    : ImageIndexer(*image, border, 0, image->getNumChannels()) {
  m_owner = image;
}

template <class T>
ImageIndexer<T>::ImageIndexer(const ImageIndexer& parent, const ImageRect& roi) {
  // The rectangle's (0, 0) is the parent's (roi.x, roi.y); indices stay in the shared tables.
  ALGOTEST_ASSERT(roi.x >= 0 && roi.y >= 0 && roi.width >= 0 && roi.height >= 0 &&
                  roi.x + roi.width <= parent.m_width && roi.y + roi.height <= parent.m_height && "use clipRect");
  m_tables = parent.m_tables;
  m_owner = parent.m_owner;
  m_rows = parent.m_rows + roi.y;
  m_columns = parent.m_columns + roi.x;
  m_width = roi.width;
  m_height = roi.height;
  m_channels = parent.m_channels;
  // For a parent with width 100 and border 32 and roi.x = 10, width 50: the distances are 10 to
  // the left and 40 to the right. With y distances at least 10 the border becomes 42.
  m_border = parent.m_border + std::min({roi.x, roi.y, parent.m_width - (roi.x + roi.width),
                                         parent.m_height - (roi.y + roi.height)});
  m_contiguous = parent.m_contiguous;
  m_scanline_sequential = false;
}

// These explicit instantiations back the extern declarations in the header. Other pixel types have
// no constructor definitions.
template class ImageIndexer<unsigned char>;
template class ImageIndexer<unsigned short>;

void copyPixelsFrom(ImageIndexer<unsigned char>& dst, const ImageIndexer<unsigned char>& src) {
  ALGOTEST_ASSERT(dst.hasSameDimensionsAs(src));
  ALGOTEST_ASSERT(dst.hasSameNumberOfChannelsAs(src));
  const int width = src.getWidth();
  const int channels = src.getNumChannels();
  if (dst.isContiguous() && src.isContiguous()) {
    // The pixel type is one byte, so a row of a contiguous view is width · channels bytes.
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    for (int y = 0; y < src.getHeight(); ++y) {
      unsigned char* to = dst(0, y);
      const unsigned char* from = src(0, y);
      // memmove allows source and destination rows to overlap. Identical rows, as when copying a
      // view onto itself, are skipped.
      if (to != from) std::memmove(to, from, rowBytes);
    }
    return;
  }
  // Views that are not contiguous, such as channel views, are copied channel by channel through
  // the column tables.
  for (int y = 0; y < src.getHeight(); ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* to = dst(x, y);
      const unsigned char* from = src(x, y);
      for (int c = 0; c < channels; ++c) to[c] = from[c];
    }
  }
}

}  // namespace algotest
