// Edits of one row of a selection contour.
#include "OpenGL/ToolsUtil/SelectionContourRow.h"

#include <algorithm>

namespace selection_contour_row {

void addRun(Row& row, int start, int end) {
  // Boundaries at even positions are starts, at odd positions ends. A start found inside a run
  // (odd position) is replaced by that run's start, and likewise an end inside a run by its end.
  const size_t from = static_cast<size_t>(std::lower_bound(row.begin(), row.end(), start) - row.begin());
  const size_t to = static_cast<size_t>(std::upper_bound(row.begin(), row.end(), end) - row.begin());
  const size_t eraseFrom = from % 2 == 1 ? from - 1 : from;
  const size_t eraseTo = to % 2 == 1 ? to + 1 : to;
  const int newStart = from % 2 == 1 ? row[from - 1] : start;
  const int newEnd = to % 2 == 1 ? row[to] : end;
  // The united run takes the place of the first run it covers; the others it covers go.
  if (eraseFrom == eraseTo) {
    const int run[2] = {newStart, newEnd};
    row.insert(row.begin() + eraseFrom, run, run + 2);
    return;
  }
  row[eraseFrom] = newStart;
  row[eraseFrom + 1] = newEnd;
  if (eraseTo > eraseFrom + 2) row.erase(row.begin() + eraseFrom + 2, row.begin() + eraseTo);
}

void removeRun(Row& row, int start, int end) {
  // The runs from the first that ends at or after start to the last that begins at or before end.
  const size_t firstEnd = static_cast<size_t>(std::lower_bound(row.begin(), row.end(), start) - row.begin());
  const size_t pastEnd = static_cast<size_t>(std::upper_bound(row.begin(), row.end(), end) - row.begin());
  const size_t eraseFrom = firstEnd / 2 * 2;
  const size_t eraseTo = (pastEnd + 1) / 2 * 2;
  if (eraseFrom >= eraseTo) return;
  Row kept;
  if (row[eraseFrom] < start) {
    kept.push_back(row[eraseFrom]);
    kept.push_back(start - 1);
  }
  if (row[eraseTo - 1] > end) {
    kept.push_back(end + 1);
    kept.push_back(row[eraseTo - 1]);
  }
  row.erase(row.begin() + eraseFrom, row.begin() + eraseTo);
  row.insert(row.begin() + eraseFrom, kept.begin(), kept.end());
}

void mergeTouchingRuns(Row& row) {
  size_t end = 1;
  while (end + 1 < row.size()) {
    if (row[end] + 1 == row[end + 1]) {
      row.erase(row.begin() + end, row.begin() + end + 2);
    } else {
      end += 2;
    }
  }
}

}  // namespace selection_contour_row
