// Run union, difference and merging within one row of a selection contour.
#include "OpenGL/ToolsUtil/SelectionContourRow.h"

#include <gtest/gtest.h>

namespace selection_contour_row {
namespace {

// One edit of one row. Rows are flat lists of inclusive start/end pairs in ascending order, so {0,
// 4, 5, 9} holds the runs 0..4 and 5..9. The name becomes the suffix of the generated test name.
struct RowCase {
  const char* name;
  Row before;
  // True applies addRun with [start, end]; false applies removeRun with the same inclusive bounds.
  bool add;
  int start, end;
  Row after;
};

class RowEdit : public testing::TestWithParam<RowCase> {};

// Applies exactly one edit to a copy of the case's row and compares whole vectors, so run order,
// run count and any runs left touching all count.
TEST_P(RowEdit, GivesExactlyTheUnionOrDifference) {
  const RowCase& c = GetParam();
  Row row = c.before;
  if (c.add) {
    addRun(row, c.start, c.end);
  } else {
    removeRun(row, c.start, c.end);
  }
  EXPECT_EQ(row, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowEdit,
    testing::Values(RowCase{"AddToEmpty", {}, true, 3, 7, {3, 7}},
                    RowCase{"AddTouchingStaysSeparate", {0, 4}, true, 5, 9, {0, 4, 5, 9}},
                    RowCase{"AddTouchingOnTheLeft", {5, 9}, true, 0, 4, {0, 4, 5, 9}},
                    RowCase{"AddOverlappingEnd", {0, 4}, true, 4, 9, {0, 9}},
                    RowCase{"AddEndingOnAStart", {5, 9}, true, 0, 5, {0, 9}},
                    RowCase{"AddInside", {0, 9}, true, 3, 5, {0, 9}},
                    RowCase{"AddAcrossRuns", {0, 2, 5, 6, 9, 12, 20, 21}, true, 1, 10, {0, 12, 20, 21}},
                    RowCase{"AddBetween", {0, 2, 9, 12}, true, 5, 6, {0, 2, 5, 6, 9, 12}},
                    RowCase{"AddSinglePixelOnASinglePixelRun", {4, 4}, true, 4, 4, {4, 4}},
                    RowCase{"RemoveMiddle", {0, 9}, false, 3, 5, {0, 2, 6, 9}},
                    RowCase{"RemoveAll", {0, 9}, false, 0, 9, {}},
                    RowCase{"RemoveSinglePixel", {4, 4}, false, 4, 4, {}},
                    RowCase{"RemoveAcrossRuns", {0, 2, 5, 6, 9, 12}, false, 1, 10, {0, 0, 11, 12}},
                    RowCase{"RemoveRunEdges", {0, 2, 5, 6, 9, 12}, false, 2, 9, {0, 1, 10, 12}},
                    RowCase{"RemoveMissing", {0, 2, 9, 12}, false, 4, 7, {0, 2, 9, 12}},
                    RowCase{"RemoveFromEmpty", {}, false, 4, 7, {}}),
    [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

// Joins each pair where one run ends one pixel before the next starts, chaining in a single call:
// 0..1, 2..3 and 4..5 become 0..5, and the single-pixel run 13..13 joins 11..12.
TEST(RowMerge, JoinsEveryTouchingPair) {
  Row row = {0, 4, 5, 9};
  mergeTouchingRuns(row);
  EXPECT_EQ(row, (Row{0, 9}));
  row = {0, 1, 2, 3, 4, 5, 8, 9, 11, 12, 13, 13};
  mergeTouchingRuns(row);
  EXPECT_EQ(row, (Row{0, 5, 8, 9, 11, 13}));
}

}  // namespace
}  // namespace selection_contour_row
