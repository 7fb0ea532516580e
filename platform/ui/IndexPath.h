// A place in a sectioned list: a table's row or a collection's item, within its section.
#pragma once

#include <compare>

namespace ui {

// Tables call the place within a section its row, collections its item: one number either way.
struct IndexPath {
  int section = 0;
  int row = 0;

  int item() const { return row; }
  static IndexPath forItem(int item, int section) { return {section, item}; }

  bool operator==(const IndexPath&) const = default;
  auto operator<=>(const IndexPath&) const = default;
};

}  // namespace ui
