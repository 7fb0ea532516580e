// Row edits and brush strokes of the run-length selection.
#include "algotest/algotest/ImageSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace algotest {
namespace {

using Row = ImageSelection::Row;

ImageSelection selectionWithRow(const Row& row, size_t rows = 1) {
  ImageSelection selection;
  selection.setImageHeight(rows);
  selection.rows()[0] = row;
  return selection;
}

// Every row must stay sorted, disjoint and never touching.
void expectWellFormed(const ImageSelection& selection) {
  for (size_t y = 0; y < selection.rows().size(); ++y) {
    const Row& row = selection.rows()[y];
    ASSERT_EQ(row.size() % 2, 0u) << "row " << y;
    for (size_t i = 0; i < row.size(); i += 2) {
      EXPECT_LE(row[i], row[i + 1]) << "row " << y << " run " << i / 2;
      if (i + 2 < row.size()) {
        EXPECT_LT(row[i + 1] + 1, row[i + 2]) << "row " << y << " runs " << i / 2 << " and " << i / 2 + 1;
      }
    }
  }
}

struct RegionCase {
  const char* name;
  Row before;
  bool add;
  int x0, x1;
  Row after;
};

class RegionEdit : public testing::TestWithParam<RegionCase> {};

TEST_P(RegionEdit, GivesTheExpectedRuns) {
  const RegionCase& c = GetParam();
  ImageSelection selection = selectionWithRow(c.before);
  if (c.add) {
    selection.addRegion(0, c.x0, c.x1);
  } else {
    selection.removeRegion(0, c.x0, c.x1);
  }
  EXPECT_EQ(selection.rows()[0], c.after);
  expectWellFormed(selection);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegionEdit,
    testing::Values(
        RegionCase{"AddToEmpty", {}, true, 3, 7, {3, 7}},
        RegionCase{"AddTouchingRightMerges", {0, 4}, true, 5, 9, {0, 9}},
        RegionCase{"AddWithGapStaysApart", {0, 4}, true, 6, 9, {0, 4, 6, 9}},
        RegionCase{"AddTouchingLeftMerges", {5, 9}, true, 0, 4, {0, 9}},
        RegionCase{"AddBeforeWithGap", {5, 9}, true, 0, 3, {0, 3, 5, 9}},
        RegionCase{"AddSwallowsSeveral", {0, 4, 10, 12, 18, 25}, true, 3, 20, {0, 25}},
        RegionCase{"AddOverlapsStartOfLongerRun", {10, 20}, true, 5, 12, {5, 20}},
        RegionCase{"AddInsideRun", {0, 20}, true, 5, 6, {0, 20}},
        RegionCase{"AddBridgesTwoRuns", {0, 4, 8, 9}, true, 5, 7, {0, 9}},
        RegionCase{"AddBetweenRuns", {0, 1, 20, 21}, true, 10, 11, {0, 1, 10, 11, 20, 21}},
        RegionCase{"AddAfterAll", {0, 1}, true, 10, 11, {0, 1, 10, 11}},
        RegionCase{"AddLeftOfImage", {0, 1}, true, -9, -3, {-9, -3, 0, 1}},
        RegionCase{"AddSingleColumn", {}, true, 4, 4, {4, 4}},
        RegionCase{"AddReversedIgnored", {0, 1}, true, 9, 5, {0, 1}},
        RegionCase{"RemoveMiddleSplits", {0, 9}, false, 3, 5, {0, 2, 6, 9}},
        RegionCase{"RemoveWholeRun", {0, 9}, false, 0, 9, {}},
        RegionCase{"RemoveOutside", {0, 9}, false, 20, 30, {0, 9}},
        RegionCase{"RemoveHead", {0, 9}, false, -5, 3, {4, 9}},
        RegionCase{"RemoveTail", {0, 9}, false, 7, 15, {0, 6}},
        RegionCase{"RemoveAcrossRuns", {0, 4, 6, 8, 10, 12, 20, 30}, false, 3, 21, {0, 2, 22, 30}},
        RegionCase{"RemoveInGap", {0, 4, 10, 12}, false, 5, 9, {0, 4, 10, 12}},
        RegionCase{"RemoveFromEmpty", {}, false, 0, 5, {}},
        RegionCase{"RemoveReversedIgnored", {0, 9}, false, 5, 3, {0, 9}}),
    [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST(ImageSelection, EditsOutsideTheRowsAreIgnored) {
  ImageSelection selection = selectionWithRow({0, 9}, 2);
  for (int row : {-1, 2}) {
    selection.addRegion(row, 0, 5);
    selection.removeRegion(row, 0, 5);
  }
  EXPECT_EQ(selection.rows()[0], (Row{0, 9}));
  EXPECT_TRUE(selection.rows()[1].empty());
  EXPECT_EQ(selection.getImageHeight(), 2u);
}

TEST(ImageSelection, ClearKeepsRowsAndZeroHeightIgnoresEdits) {
  ImageSelection selection = selectionWithRow({0, 9}, 3);
  selection.clear();
  ASSERT_EQ(selection.getImageHeight(), 3u);
  EXPECT_TRUE(selection.rows()[0].empty());

  selection.rows()[2] = {1, 2};
  selection.setImageHeight(5);
  EXPECT_EQ(selection.rows()[2], (Row{1, 2}));
  EXPECT_TRUE(selection.rows()[4].empty());

  selection.setImageHeight(0);
  selection.addRegion(0, 0, 5);
  selection.drawBrush({2, 0}, {2, 0}, 3, true);
  EXPECT_EQ(selection.getImageHeight(), 0u);
}

TEST(ImageSelection, RandomEditsMatchAPlainBitmap) {
  // A long random mix of adds and removes must agree with a per-column model at every step.
  constexpr int kWidth = 64;
  ImageSelection selection = selectionWithRow({});
  std::vector<bool> model(kWidth, false);
  unsigned state = 12345;
  const auto next = [&state](int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % range);
  };
  for (int step = 0; step < 2000; ++step) {
    const int x0 = next(kWidth);
    const int x1 = std::min(kWidth - 1, x0 + next(12));
    const bool add = next(2) == 0;
    if (add) {
      selection.addRegion(0, x0, x1);
    } else {
      selection.removeRegion(0, x0, x1);
    }
    for (int x = x0; x <= x1; ++x) {
      model[x] = add;
    }
    Row expected;
    for (int x = 0; x < kWidth; ++x) {
      if (model[x] && (x == 0 || !model[x - 1])) {
        expected.push_back(x);
      }
      if (model[x] && (x == kWidth - 1 || !model[x + 1])) {
        expected.push_back(x);
      }
    }
    ASSERT_EQ(selection.rows()[0], expected) << "after step " << step;
  }
}

TEST(ImageSelectionBrush, CoincidentPointsAddARoundedDisc) {
  ImageSelection selection;
  selection.setImageHeight(20);
  const float cx = 10.3f, cy = 8.0f, r = 3.0f;
  selection.drawBrush({cx, cy}, {cx, cy}, r, true);
  for (int y = 0; y < 20; ++y) {
    const float dy = y - cy;
    if (std::abs(dy) > r) {
      EXPECT_TRUE(selection.rows()[y].empty()) << "row " << y;
      continue;
    }
    const float s = std::sqrt(r * r - dy * dy);
    const Row expected{static_cast<int>(std::floor(cx - s + 0.5f)), static_cast<int>(std::floor(cx + s + 0.5f))};
    EXPECT_EQ(selection.rows()[y], expected) << "row " << y;
  }
  EXPECT_EQ(selection.rows()[5], (Row{10, 10}));
  EXPECT_EQ(selection.rows()[8], (Row{7, 13}));
}

TEST(ImageSelectionBrush, SlantedStrokeUsesHorizontalBandClippedByEndCircles) {
  ImageSelection selection;
  selection.setImageHeight(30);
  // Given in reverse: the point with the smaller x is the stroke's left end.
  selection.drawBrush({20, 20}, {0, 0}, 2, true);
  EXPECT_TRUE(selection.rows()[23].empty());
  // Row 0: band 0 +- 2, left circle full width 2, right circle out of reach.
  EXPECT_EQ(selection.rows()[0], (Row{-2, 2}));
  // Row 10 is far from both ends: only the band, radius to each side horizontally.
  EXPECT_EQ(selection.rows()[10], (Row{8, 12}));
  // Row 21 lies beyond the right end: band 21 - 2 .. 21 + 2, cut by the right circle to 20 + sqrt(3).
  EXPECT_EQ(selection.rows()[21], (Row{19, 22}));
  expectWellFormed(selection);
}

// Above the left end of a stroke running down to the right, the band reaches far left of the
// disc there; the left circle holds each row's start to the disc.
TEST(ImageSelectionBrush, RowsAboveTheLeftEndStartOnItsCircle) {
  ImageSelection selection;
  selection.setImageHeight(40);
  selection.drawBrush({10, 10}, {30, 30}, 5, true);
  EXPECT_TRUE(selection.rows()[4].empty());
  // Row 5: band 0..10, left circle a single point at 10.
  EXPECT_EQ(selection.rows()[5], (Row{10, 10}));
  // Row 7: band 2..12, left circle from 10 - sqrt(16) = 6.
  EXPECT_EQ(selection.rows()[7], (Row{6, 12}));
  // Row 12 lies below the left end: the band starts right of the circle and keeps its start.
  EXPECT_EQ(selection.rows()[12], (Row{7, 17}));
  expectWellFormed(selection);
}

TEST(ImageSelectionBrush, RemovingAStrokeCutsItOut) {
  ImageSelection selection = selectionWithRow({0, 40}, 10);
  selection.rows()[1] = {0, 40};
  selection.drawBrush({10, 0}, {30, 0}, 1.5f, false);
  // Row 0: 10 - 1.5 .. 30 + 1.5 rounds half up to 9..32; row 1 is narrower, 9..31.
  EXPECT_EQ(selection.rows()[0], (Row{0, 8, 33, 40}));
  EXPECT_EQ(selection.rows()[1], (Row{0, 8, 32, 40}));
}

TEST(ImageSelectionBrush, StrokesOutsideTheRowsTouchNothing) {
  ImageSelection selection;
  selection.setImageHeight(10);
  selection.drawBrush({5, -20}, {9, -6}, 5, true);  // lowest reach -1
  selection.drawBrush({5, 15}, {5, 15}, 5, true);   // highest reach 10
  for (const Row& row : selection.rows()) {
    EXPECT_TRUE(row.empty());
  }
  selection.drawBrush({5, -20}, {5, 30}, 1, true);  // rows beyond both ends are clipped
  for (const Row& row : selection.rows()) {
    EXPECT_EQ(row, (Row{4, 6}));
  }
}

}  // namespace
}  // namespace algotest
