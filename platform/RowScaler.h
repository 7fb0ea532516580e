// Shrinking a picture while its rows arrive, so that a large picture is never held whole.
#pragma once

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// Averages the premultiplied cairo words of a source of sourceWidth x sourceHeight pixels, fed a
// row at a time from the top, into an ARGB32 surface of width x height (each at most the source's):
// every target pixel is the mean of the source pixels that fall into it. It holds one row of sums.
class RowScaler {
 public:
  RowScaler(int sourceWidth, int sourceHeight, int width, int height);
  ~RowScaler();
  RowScaler(const RowScaler&) = delete;
  RowScaler& operator=(const RowScaler&) = delete;

  // False (logged) when the target surface could not be made.
  bool ready() const { return m_surface != nullptr; }
  // The next source row, sourceWidth premultiplied cairo words.
  void addRow(const uint32_t* row);
  // The surface once every source row was added, else null; the caller owns it.
  cairo_surface_t* finish();

  // A whole decoded surface shrunk the same way; the source stays the caller's.
  static cairo_surface_t* shrink(cairo_surface_t* source, int width, int height);

 private:
  void flushRow();

  int m_sourceWidth, m_sourceHeight, m_width, m_height;
  cairo_surface_t* m_surface = nullptr;
  // For each source column, the target column it falls into.
  std::vector<int> m_column;
  // Source columns per target column.
  std::vector<uint32_t> m_columnCount;
  // Channel sums of the target row being gathered, four per pixel.
  std::vector<uint64_t> m_sums;
  int m_sourceRow = 0;
  int m_rowsGathered = 0;
};

}  // namespace platform
