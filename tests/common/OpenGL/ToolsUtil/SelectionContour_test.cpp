// Discs, triangles, brush segments, polygons, run lists and outlines of the selection contour.
#include "OpenGL/ToolsUtil/SelectionContour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SelectionContourTestApi.h"
#include "algotest/algotest/DebugOutput.h"
#include "tests/common/algotest/algotest/DebugOutputTestApi.h"

namespace {

using Row = SelectionContour::Row;
using Outline = SelectionContour::Outline;

// A contour sized as the editor sizes it: rows 0..height and the clip rectangle (0, 0, width, height).
class SelectionContourTest : public testing::Test {
 protected:
  // Each test starts from a 64 x 40 clip rectangle and 41 empty rows, so row indices 0..40 are
  // valid and row(41) throws from at().
  void SetUp() override { resize(64, 40); }
  // g_was_error is static and shared by every contour, and a set flag blocks later outline builds;
  // clearing it here keeps one test's failure from emptying the next test's outlines.
  void TearDown() override { SelectionContour::g_was_error = false; }

  void resize(int width, int height) {
    // One more row than the height because the clip rectangle's bottom edge is inclusive: a disc
    // at y 39 with radius 3 still fills row 40.
    contour.resizeRows(height + 1);
    contour.setClipRect(0, 0, width, height);
  }
  // Writes through this reference go straight into the stored row, with no sorting or merging;
  // that is how the outline tests plant touching runs.
  Row& row(int y) { return SelectionContourTestApi::row(contour, y); }
  // rows[0] becomes row 0; rows past the end of the vector keep whatever they held.
  void setRows(const std::vector<Row>& rows) {
    for (size_t y = 0; y < rows.size(); ++y) row(static_cast<int>(y)) = rows[y];
  }
  // The window (0,0)-(1000,1000) spans every row of the 41-row contour; the last argument is the
  // row step passed to the sweep.
  std::vector<Outline> outlines(int step) const { return contour.getContours({0, 0}, {1000, 1000}, step); }

  // No row may keep two runs that touch.
  void expectMerged() {
    // Scans rows 0..40. i walks the odd indices, which hold run ends, and requires end + 1 < next
    // start, so at least one empty pixel separates neighbouring runs.
    for (int y = 0; y <= 40; ++y) {
      const Row& r = row(y);
      for (size_t i = 1; i + 1 < r.size(); i += 2) EXPECT_LT(r[i] + 1, r[i + 1]) << "row " << y;
    }
  }

  SelectionContour contour;
};

// Writes each vertex as "(x,y) " truncated to integers and ends each outline with "| ", so the
// expected strings fix vertex order, outline order and the repeated closing vertex.
std::string describe(const std::vector<Outline>& outlines) {
  std::string text;
  for (const Outline& outline : outlines) {
    for (const vect3<float>& v : outline) {
      text += '(';
      text += std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)) + ") ";
    }
    text += "| ";
  }
  return text;
}

TEST_F(SelectionContourTest, DiscsOfRadiusOneAndTwo) {
  // Radius 1 fills a 3 x 3 square, 19..21 in rows 11..13. Radius 2 has rows 10 and 14 at 19..21
  // and rows 11..13 at 18..22.
  contour.addCircle({20, 12}, 1);
  for (int y = 11; y <= 13; ++y) EXPECT_EQ(row(y), (Row{19, 21})) << y;
  EXPECT_TRUE(row(10).empty());
  EXPECT_TRUE(row(14).empty());

  contour.clear();
  contour.addCircle({20, 12}, 2);
  const Row expected[] = {{19, 21}, {18, 22}, {18, 22}, {18, 22}, {19, 21}};
  for (int y = 10; y <= 14; ++y) EXPECT_EQ(row(y), expected[y - 10]) << y;
  EXPECT_TRUE(row(9).empty());

  // Cutting the radius 1 disc out of the radius 2 disc leaves the single-pixel runs 18..18 and
  // 22..22 in row 12. Row 10 lies outside the smaller disc and stays whole.
  contour.removeCircle({20, 12}, 1);
  EXPECT_EQ(row(12), (Row{18, 18, 22, 22}));
  EXPECT_EQ(row(10), (Row{19, 21}));
}

TEST_F(SelectionContourTest, DiscsAreClippedAndZeroRadiusSelectsNothing) {
  // Zero radius adds nothing, both for a disc and for a brush segment.
  contour.addCircle({20, 12}, 0);
  contour.addSelectionBrush({20, 12}, {30, 12}, 0);
  for (int y = 0; y <= 40; ++y) EXPECT_TRUE(row(y).empty()) << y;

  // Discs reaching past the edges are the inner discs cut at the clip rectangle (inclusive).
  SelectionContour inner;
  inner.resizeRows(41);
  inner.setClipRect(0, 0, 64, 40);
  // The reference disc at (20, 20) touches no edge, so its row 20 + dy gives the unclipped extent
  // of every disc row.
  inner.addCircle({20, 20}, 3);
  contour.addCircle({1, 1}, 3);
  contour.addCircle({63, 39}, 3);
  for (int dy = -3; dy <= 3; ++dy) {
    const Row& disc = SelectionContourTestApi::row(inner, 20 + dy);
    if (1 + dy >= 0) {
      // Moving the centre from x 20 to x 1 shifts the run by -19, and the left end is cut at 0.
      // Rows above 0 are skipped.
      EXPECT_EQ(row(1 + dy), (Row{0, disc[1] - 19})) << dy;
    }
    if (39 + dy <= 40) {
      // Moving the centre from x 20 to x 63 shifts the run by +43. The right end is cut at 64,
      // which is kept, and rows past 40 are skipped.
      EXPECT_EQ(row(39 + dy), (Row{disc[0] + 43, 64})) << dy;
    }
  }
  expectMerged();
}

// Unlike a bare addRun, a contour add merges runs that only touch, so row 10 ends up as the single
// run 8..17.
TEST_F(SelectionContourTest, NewSelectionsMergeWithTouchingNeighbours) {
  contour.addCircle({10, 10}, 2);   // row 10: [8, 12]
  contour.addCircle({15, 10}, 2);   // row 10: [13, 17] touches it
  EXPECT_EQ(row(10), (Row{8, 17}));
  expectMerged();
}

TEST_F(SelectionContourTest, Triangles) {
  // All three vertices lie on row 4. Only the span between the third and the second vertex,
  // 10..21, is filled, not the span out to x 32.
  contour.addTriangle({32, 4}, {21, 4}, {10, 4});
  EXPECT_EQ(row(4), (Row{10, 21})) << "only the span from the third to the second vertex";

  contour.clear();
  // A right triangle with legs along x 0 and y 4: row y spans 0..y, one pixel wider per row.
  contour.addTriangle({0, 0}, {0, 4}, {4, 4});
  for (int y = 0; y <= 4; ++y) EXPECT_EQ(row(y), (Row{0, y})) << y;

  // Removing the same triangle empties every row it filled.
  contour.removeTriangle({0, 0}, {0, 4}, {4, 4});
  for (int y = 0; y <= 4; ++y) EXPECT_TRUE(row(y).empty()) << y;
}

TEST_F(SelectionContourTest, BrushSegments) {
  // A segment of zero length must equal addCircle with the same centre and radius in every one of
  // the 41 rows.
  contour.addSelectionBrush({20, 12}, {20, 12}, 2);
  SelectionContour disc;
  disc.resizeRows(41);
  disc.setClipRect(0, 0, 64, 40);
  disc.addCircle({20, 12}, 2);
  for (int y = 0; y <= 40; ++y) EXPECT_EQ(row(y), SelectionContourTestApi::row(disc, y)) << "a dot is a disc, row " << y;

  contour.clear();
  // Radius 2 from x 10 to x 30: row 8 is the discs' top rows (9..11 and 29..31) joined by the
  // band, and row 10 reaches 8..32. Row 12 is left to the discs alone.
  contour.addSelectionBrush({10, 10}, {30, 10}, 2);
  EXPECT_EQ(row(8), (Row{9, 31})) << "band and discs merged";
  EXPECT_EQ(row(10), (Row{8, 32}));
  EXPECT_EQ(row(12), (Row{9, 11, 29, 31})) << "the band's half-open lower edge leaves its last row to the discs";
  expectMerged();

  // Only the band's middle rows 9..11 are checked after the removal; rows 8 and 12 are not.
  contour.removeSelectionBrush({10, 10}, {30, 10}, 2);
  for (int y = 9; y <= 11; ++y) EXPECT_TRUE(row(y).empty()) << y;
}

TEST_F(SelectionContourTest, DiagonalBrushLeavesNoGaps) {
  // Every row from 5 to 30 must hold exactly one run (two values), so band and end discs leave no
  // uncovered pixel between them along the diagonal.
  contour.addSelectionBrush({5, 5}, {40, 30}, 3);
  for (int y = 5; y <= 30; ++y) EXPECT_EQ(row(y).size(), 2u) << "one run in row " << y;
  expectMerged();
}

TEST_F(SelectionContourTest, PolygonsFillUnderNonZeroWinding) {
  // The integer overload takes vertices as points. The rectangle's edges are inclusive, filling x
  // 2..10 in rows 2..6 and nothing in rows 1 or 7.
  contour.addContour(std::vector<vect2<int>>{{2, 2}, {10, 2}, {10, 6}, {2, 6}});
  for (int y = 2; y <= 6; ++y) EXPECT_EQ(row(y), (Row{2, 10})) << y;
  EXPECT_TRUE(row(1).empty());
  EXPECT_TRUE(row(7).empty());

  // A ring traced twice the same way round: the hole has winding 0 only when it runs the other way.
  contour.clear();
  // The float overload takes flat x, y pairs; row 28 crosses the inner ring. Only the first start
  // and the last end are checked, so it does not matter whether the middle is one run or several.
  contour.addContour(std::vector<float>{0, 20, 30, 20, 30, 36, 0, 36, 0, 20, 10, 24, 10, 32, 20, 32, 20, 24, 10, 24});
  EXPECT_EQ(row(28).front(), 0);
  EXPECT_EQ(row(28).back(), 30);
}

TEST_F(SelectionContourTest, RunListCountsRowsFromTheClipTop) {
  // getSelection gives one (start, row, length) triple per run: 2..5 becomes (2, 0, 4) and 7..9
  // becomes (7, 0, 3).
  setRows({{2, 5, 7, 9}});
  const std::vector<vect3<int>> runs = contour.getSelection();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ((std::vector<int>{runs[0].x, runs[0].y, runs[0].z}), (std::vector<int>{2, 0, 4}));
  EXPECT_EQ((std::vector<int>{runs[1].x, runs[1].y, runs[1].z}), (std::vector<int>{7, 0, 3}));

  // With the clip top at y 3, stored row 5 is reported as row 2.
  contour.setClipRect(0, 3, 64, 40);
  row(5) = {1, 1};
  EXPECT_EQ(contour.getSelection().back().y, 2);
}

struct OutlineCase {
  const char* name;
  std::vector<Row> rows;
  int step;
  std::string expected;
};

class SelectionOutlines : public SelectionContourTest, public testing::WithParamInterface<OutlineCase> {};

// The flag is checked too, so a build that yields the right text while logging an error still
// fails.
TEST_P(SelectionOutlines, FollowTheRuns) {
  setRows(GetParam().rows);
  EXPECT_EQ(describe(outlines(GetParam().step)), GetParam().expected);
  EXPECT_FALSE(SelectionContour::g_was_error);
}

// Outline vertices sit on pixel corners, so a run ending at x 5 gives x 6 and a last row 4 gives y
// 5. With step 3, the sampled rows 0, 3 and 6 each stand for three rows, so the column reaches y
// 9. A hole comes before its outer outline and runs the other way round. Runs that meet only at a
// corner give separate outlines.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionOutlines,
    testing::Values(
        OutlineCase{"Empty", {}, 1, ""},
        OutlineCase{"Column", {{2, 5}, {2, 5}, {2, 5}, {2, 5}, {2, 5}}, 1, "(2,0) (6,0) (6,5) (2,5) (2,0) | "},
        OutlineCase{"HoleFirst",
                    {{1, 8}, {1, 2, 6, 8}, {1, 2, 6, 8}, {1, 8}},
                    1,
                    "(3,3) (6,3) (6,1) (3,1) (3,2) (3,3) | (1,0) (9,0) (9,4) (1,4) (1,0) | "},
        OutlineCase{"StaircaseStepTwo",
                    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}},
                    2,
                    "(0,0) (1,0) (1,2) (3,2) (3,4) (5,4) (5,6) (0,6) (0,0) | "},
        OutlineCase{"ColumnStepThree",
                    {{2, 5}, {2, 5}, {2, 5}, {2, 5}, {2, 5}, {2, 5}, {2, 5}},
                    3,
                    "(2,0) (6,0) (6,9) (2,9) (2,0) | "},
        OutlineCase{"CornerDownRight",
                    {{0, 1}, {2, 3}},
                    1,
                    "(0,0) (2,0) (2,1) (0,1) (0,0) | (2,1) (4,1) (4,2) (2,2) (2,1) | "},
        OutlineCase{"CornerDownLeft",
                    {{2, 3}, {0, 1}},
                    1,
                    "(2,0) (4,0) (4,1) (2,1) (2,0) | (0,1) (2,1) (2,2) (0,2) (0,1) | "},
        OutlineCase{"U",
                    {{0, 1, 4, 5}, {0, 1, 4, 5}, {0, 1, 4, 5}, {0, 5}},
                    1,
                    "(0,0) (2,0) (2,3) (4,3) (4,0) (6,0) (6,4) (0,4) (0,0) | "},
        OutlineCase{"UpsideDownU",
                    {{0, 5}, {0, 1, 4, 5}, {0, 1, 4, 5}, {0, 1, 4, 5}},
                    1,
                    "(4,1) (2,1) (2,4) (0,4) (0,0) (6,0) (6,4) (4,4) (4,1) | "}),
    [](const testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

// The window's y limits cut the column to rows 1..2, whose outline ends at y 3. The second call's
// x range of 500..501 lies outside the runs and still returns the whole column.
TEST_F(SelectionContourTest, OutlinesCoverOnlyTheWindowRows) {
  setRows({{2, 5}, {2, 5}, {2, 5}, {2, 5}, {2, 5}});
  EXPECT_EQ(describe(contour.getContours({0, 1}, {1000, 3}, 1)), "(2,1) (6,1) (6,3) (2,3) (2,1) | ");
  EXPECT_EQ(describe(contour.getContours({500, 0}, {501, 5}, 1)), "(2,0) (6,0) (6,5) (2,5) (2,0) | ")
      << "the window's x is not used";
}

// The sweep moves down by the row step: a step that is not positive is refused with a logged
// error instead of sweeping for ever, and the next build with a sound step works.
TEST_F(SelectionContourTest, ARowStepThatIsNotPositiveIsRefused) {
  // Both 0 and -3 must return no outlines and log the step in the message; afterwards a step of 1
  // still gives the full column.
  setRows({{2, 5}, {2, 5}, {2, 5}});
  for (int step : {0, -3}) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(outlines(step).empty()) << step;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the row step is " + std::to_string(step) + ", it must be positive"), std::string::npos) << log;
  }
  EXPECT_EQ(describe(outlines(1)), "(2,0) (6,0) (6,3) (2,3) (2,0) | ");
}

// The row is planted with the touching runs 0..1 and 2..3, which the contour's own adds never
// leave. The build returns nothing, sets the static flag, and draws arrows to the debug output
// followed by one final point.
TEST_F(SelectionContourTest, TouchingRunsMakeTheBuildFailUntilTheFlagIsCleared) {
  algotest::DebugOutput debug;
  contour.setDebugOutput(&debug);
  setRows({{0, 1, 2, 3}});
  EXPECT_TRUE(outlines(1).empty());
  EXPECT_TRUE(SelectionContour::g_was_error);
  const std::vector<algotest::DebugOutput::Shape> shapes = algotest::DebugOutputTestApi::shapes(debug);
  ASSERT_FALSE(shapes.empty());
  EXPECT_EQ(shapes.back().kind, algotest::DebugOutput::KPoint);
  EXPECT_EQ(shapes.back().color, 1u);
  EXPECT_EQ(shapes.back().size, 3);
  for (size_t i = 0; i + 1 < shapes.size(); ++i) {
    EXPECT_EQ(shapes[i].kind, algotest::DebugOutput::KArrow);
    EXPECT_EQ(shapes[i].color, 0xFF0000u);
  }

  // The flag stays set, so even a well-formed row gives nothing until the test clears it by hand.
  setRows({{2, 5}});
  EXPECT_TRUE(outlines(1).empty()) << "no outlines after a failure";
  SelectionContour::g_was_error = false;
  EXPECT_EQ(outlines(1).size(), 1u);
}

TEST_F(SelectionContourTest, OutlinesOfPhotosWiderThan4095Pixels) {
  // A 6000 x 4000 photo at the editor's eightfold scale.
  resize(48000, 32000);
  contour.addSelectionBrush({1000, 30000}, {47000, 30000}, 400);
  // The disc spans x 44500..47500, so its outline reaches the corner at 47501. Its top row is 500,
  // and with step 8 the first sampled row inside it is 504 = 63 * 8.
  contour.addCircle({46000, 2000}, 1500);
  const std::vector<Outline> found = contour.getContours({0, 0}, {48000, 32000}, 8);
  // found[0] is expected to be the disc, which starts near y 500, and found[1] the stroke near y
  // 30000.
  ASSERT_EQ(found.size(), 2u);
  const auto bounds = [](const Outline& outline) {
    vect4<float> box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
    for (const vect3<float>& v : outline) {
      box = {std::min(box.x, v.x), std::min(box.y, v.y), std::max(box.z, v.x), std::max(box.w, v.y)};
    }
    return box;
  };
  const vect4<float> disc = bounds(found[0]);
  EXPECT_EQ(disc.x, 44500);
  EXPECT_EQ(disc.z, 47501);
  EXPECT_EQ(disc.y, 504) << "the first sampled row inside the disc";
  const vect4<float> stroke = bounds(found[1]);
  // Brush from x 1000 to 47000 with radius 400: the run spans 600..47400 and the outline's right
  // corner is 47401.
  EXPECT_EQ(stroke.x, 600);
  EXPECT_EQ(stroke.z, 47401);
  EXPECT_GT(stroke.w, 30000);
  EXPECT_FALSE(SelectionContour::g_was_error);
}

}  // namespace
