// A run-length selection: for every image row, the selected columns as inclusive runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "algotest/mathutils/vect.h"

namespace algotest {

// Which pixels an algorithm must treat. Each row holds run boundaries in pairs (start, end),
// inclusive, sorted, disjoint and never touching (end + 1 < next start), so a row never holds
// two runs that could be one. Columns are unbounded: runs may reach past either image edge and
// consumers clip. Every edit touches one row in place.
class ImageSelection {
 public:
  using Row = std::vector<int32_t>;

  // The rows, top first. Readers and writers that fill rows wholesale (the object removal, the
  // parameter text and value-tree forms) use them directly and keep the invariant themselves.
  const std::vector<Row>& rows() const { return m_rows; }
  std::vector<Row>& rows() { return m_rows; }

  size_t getImageHeight() const { return m_rows.size(); }
  // Rows added are empty; rows beyond the new count are dropped with their runs.
  void setImageHeight(size_t rows);
  // Empties every row; the row count stays.
  void clear();

  // Adds columns x0..x1 of a row, merging with runs they overlap or touch. Ignored for a row
  // outside 0..row count - 1 or when x1 < x0.
  void addRegion(int row, int x0, int x1);
  // Removes columns x0..x1 of a row, splitting a run that reaches past both sides.
  void removeRegion(int row, int x0, int x1);

  // Adds (add) or removes a stroke from a to b with circular ends of the given radius, row by row.
  // The band between the ends reaches radius to each side horizontally, not across the segment.
  void drawBrush(vect2<float> a, vect2<float> b, float radius, bool add);

 private:
  std::vector<Row> m_rows;
};

}  // namespace algotest
