// Test access to the patch grid: its bounds, its records and the cells to fill.
#pragma once

#include <vector>

#include "algotest/algorithms/retouch/CPatchField.h"

namespace retouch {

class CPatchFieldTestApi {
 public:
  struct Grid {
    int x0, y0, x1, y1, cols, rows;
    friend bool operator==(const Grid&, const Grid&) = default;
  };

  template <class T>
  static Grid grid(const CPatchField<T>& field) {
    return {field.m_x0, field.m_y0, field.m_x1, field.m_y1, field.m_cols, field.m_rows};
  }
  template <class T>
  static TPatchRecord<T>& record(CPatchField<T>& field, int column, int row) {
    return field.m_cells[row * field.m_cols + column].record;
  }
  // The lock beside a record, for tests that hold a cell as a thread working on it would.
  template <class T>
  static CellLock& lock(CPatchField<T>& field, int column, int row) {
    return field.m_cells[row * field.m_cols + column].lock;
  }
  template <class T>
  static const CPatchSearchTree& tree(const CPatchField<T>& field) {
    return *field.m_tree;
  }
  template <class T>
  static const std::vector<TPatchRecord<T>*>& interest(const CPatchField<T>& field) {
    return field.m_interest;
  }
  // The candidate tree over the grid and 100 pixels around it, as the search builds it.
  template <class T>
  static void buildTree(CPatchField<T>& field) {
    field.m_tree.reset(field.m_impl.createPatchTree(field.m_x0 - 100, field.m_y0 - 100, field.m_x1 + 100, field.m_y1 + 100));
  }
  template <class T>
  static void setThreshold(CPatchField<T>& field, int threshold) {
    field.m_threshold = threshold;
  }
};

}  // namespace retouch
