// Edits of one row of a selection contour: sorted run boundaries [start0, end0, start1, end1, ...].
#pragma once

#include <vector>

namespace selection_contour_row {

using Row = std::vector<int>;

// Unites the row with start..end (start <= end). Runs that only touch the new one stay separate
// ([0, 4] plus 5..9 gives [0, 4, 5, 9]) until mergeTouchingRuns.
void addRun(Row& row, int start, int end);
// Removes start..end (start <= end) from the row, cutting or splitting the runs it meets.
void removeRun(Row& row, int start, int end);
// Joins every pair of runs where one ends right before the next starts.
void mergeTouchingRuns(Row& row);

}  // namespace selection_contour_row
