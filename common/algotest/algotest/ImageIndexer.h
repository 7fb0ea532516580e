// A light, copyable view of an image's pixels through row and column tables with a clamped border.
#pragma once

#include <cstdint>
#include <vector>

#include "algotest/algotest/GenericImage.h"
#include "algotest/algotest/ImageRect.h"
#include "algotest/sysutils/ref_ptr.h"

namespace algotest {

template <class T>
class TypedImage;

// The smallest border an indexer gets, whatever its builder asks for.
constexpr int KMinIndexerBorder = 32;

// Reaches channel c of pixel (x, y) through m_rows[y] + m_columns[x] for x and y up to the border
// outside the image: border entries repeat the nearest edge row or column, so algorithms read
// neighbourhoods near the edge without bounds tests. Copies share the tables (and the owner that
// keeps the pixels alive); a copy is as cheap as two counted pointers.
template <class T>
class ImageIndexer {
 public:
  // An empty indexer, to be assigned later.
  ImageIndexer() = default;
  // A view of image's pixels starting at channelOffset, with `channels` channels per pixel. It
  // does not keep the image alive: this is how an image builds the indexer it keeps for itself.
  ImageIndexer(TypedImage<T>& image, int border, int channelOffset, int channels);
  // The same view of all the image's channels that also keeps the image alive while any copy of
  // the indexer exists.
  explicit ImageIndexer(const ref_ptr<TypedImage<T>>& image, int border = KMinIndexerBorder);
  // A view of the rectangle roi of parent, which must lie inside it (a programming error
  // otherwise): (0, 0) is the rectangle's corner, and it shares the parent's tables and owner.
  // Reads past the rectangle reach the parent's pixels around it, so the usable border is the
  // parent's plus the rectangle's smallest distance to the parent's edges. Its rows are no longer
  // one block; the other flag is the parent's.
  ImageIndexer(const ImageIndexer& parent, const ImageRect& roi);

  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  int getNumChannels() const { return m_channels; }
  int getBorder() const { return m_border; }
  // Each pixel's channels are adjacent and pixels follow one another (a row is one block).
  bool isContiguous() const { return m_contiguous; }
  // Additionally the rows follow one another: the whole image is one block.
  bool isScanlineSequential() const { return m_scanline_sequential; }
  bool hasSameDimensionsAs(const ImageIndexer& other) const {
    return m_width == other.m_width && m_height == other.m_height;
  }
  bool hasSameNumberOfChannelsAs(const ImageIndexer& other) const { return m_channels == other.m_channels; }

  // The first channel of pixel (x, y), for -border <= x < width + border and likewise y.
  T* operator()(int x, int y) const { return reinterpret_cast<T*>(m_rows[y] + m_columns[x]); }

 private:
  friend class ImageIndexerTestApi;

  // Both tables, border entries included; shared by every copy of one indexer.
  struct Tables {
    std::vector<unsigned char*> rows;
    std::vector<int32_t> columns;
  };

  unsigned char** m_rows = nullptr;
  int32_t* m_columns = nullptr;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_channels = 0;
  int32_t m_border = 0;
  bool m_contiguous = false;
  bool m_scanline_sequential = false;
  // Declared before m_owner so that destruction releases the owner first, then the tables.
  ref_ptr<Tables> m_tables;
  ref_ptr<GenericImage> m_owner;
};

extern template class ImageIndexer<unsigned char>;
extern template class ImageIndexer<unsigned short>;

// Copies every pixel of src into dst; both must have the same size and channel count (the process
// stops otherwise). Rows are copied as blocks when both indexers are contiguous.
void copyPixelsFrom(ImageIndexer<unsigned char>& dst, const ImageIndexer<unsigned char>& src);

}  // namespace algotest
