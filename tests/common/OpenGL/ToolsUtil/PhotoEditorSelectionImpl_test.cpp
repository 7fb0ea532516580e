// The editor selection without drawing: scaling, sampling for removal, resizing, saving and loading.
#include "OpenGL/ToolsUtil/PhotoEditorSelectionImpl.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "EditorViewMappingDouble.h"
#include "ContourDrawerTestApi.h"
#include "PhotoEditorSelectionTestApi.h"

namespace {

class PhotoEditorSelectionTest : public testing::Test {
 protected:
  mendora_test::EditorViewMappingDouble view;
  PhotoEditorSelectionImpl selection{view};

  // The saved form as bytes.
  static std::vector<uint8_t> saved(PhotoEditorSelectionImpl& s) {
    size_t size = 0;
    void* block = s.rawSave(&size);
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + size);
    std::free(block);
    return bytes;
  }
};

// Rows of a selection's sampled form that hold runs, with the smallest start and largest end.
struct RunExtent {
  // A value of -1 means no row has been found yet, and the ±2^30 starting values are replaced by
  // any real column.
  int firstRow = -1, lastRow = -1, minStart = 1 << 30, maxEnd = -(1 << 30);
};

// Relies on each row's boundaries being sorted, so that front is the first run's start and back is
// the last run's end.
RunExtent extentOf(const algotest::ImageSelection& data) {
  RunExtent extent;
  for (size_t r = 0; r < data.rows().size(); ++r) {
    const auto& row = data.rows()[r];
    if (row.empty()) continue;
    if (extent.firstRow < 0) extent.firstRow = static_cast<int>(r);
    extent.lastRow = static_cast<int>(r);
    extent.minStart = std::min(extent.minStart, row.front());
    extent.maxEnd = std::max(extent.maxEnd, row.back());
  }
  return extent;
}

TEST_F(PhotoEditorSelectionTest, NewSelectionSelectsNothingAndSamplesToEmptyImageRows) {
  EXPECT_FALSE(selection.isEmpty());  // inverted: false means nothing is selected
  selection.setImageSize(100, 80);
  const algotest::ImageSelection data = selection.getSelectionData(0, 0);
  // Sampling yields one row per image row, 80 here, even when no row holds runs.
  ASSERT_EQ(data.rows().size(), 80u);
  for (const auto& row : data.rows()) EXPECT_TRUE(row.empty());
}

TEST_F(PhotoEditorSelectionTest, BrushDabSamplesToItsImageRowsAndColumns) {
  selection.setImageSize(100, 100);
  selection.addSelectionBrush({50, 50}, {50, 50}, 10);
  EXPECT_TRUE(selection.isEmpty());  // inverted: true means something is selected

  const RunExtent whole = extentOf(selection.getSelectionData(0, 0));
  // A radius of 10 at (50, 50) covers rows and columns 40 to 60, allowing one pixel of rounding.
  EXPECT_NEAR(whole.firstRow, 40, 1);
  EXPECT_NEAR(whole.lastRow, 60, 1);
  EXPECT_NEAR(whole.minStart, 40, 1);
  EXPECT_NEAR(whole.maxEnd, 60, 1);

  // From (30, 45): result row 0 is image row 45, and columns are relative to 30.
  const algotest::ImageSelection part = selection.getSelectionData(30, 45);
  // The result keeps the rows from 45 to the image's bottom: 100 - 45 = 55. The dab starts above
  // row 45, so result row 0 already holds runs.
  EXPECT_EQ(part.rows().size(), 55u);
  const RunExtent shifted = extentOf(part);
  EXPECT_EQ(shifted.firstRow, 0);
  EXPECT_EQ(shifted.lastRow, whole.lastRow - 45);
  EXPECT_EQ(shifted.minStart, whole.minStart - 30);
  EXPECT_EQ(shifted.maxEnd, whole.maxEnd - 30);
}

TEST_F(PhotoEditorSelectionTest, ZeroRadiusBrushMarksHalfAPixel) {
  selection.setImageSize(100, 100);
  selection.addSelectionBrush({50, 50}, {50, 50}, 0);
  ASSERT_TRUE(selection.isEmpty());
  // Every stored run lies within 4 selection units (half a pixel) of the centre (400, 400).
  for (const vect3<int>& run : PhotoEditorSelectionTestApi::contour(selection).getSelection()) {
    EXPECT_GE(run.x, 396);
    // A run is start x, row y and length z, so its last unit is x + z - 1. The centre is 50 pixels
    // times 8 units, which gives 400.
    EXPECT_LE(run.x + run.z - 1, 404);
    EXPECT_NEAR(run.y, 400, 4);
  }
}

// A resize keeps the rows inside the new height and drops the rest.
TEST_F(PhotoEditorSelectionTest, ResizingKeepsTheRowsThatStillExist) {
  selection.setImageSize(100, 100);
  selection.addSelectionBrush({50, 50}, {50, 50}, 10);
  const std::vector<uint8_t> before = saved(selection);

  // Setting the same size again leaves the saved bytes unchanged.
  selection.setImageSize(100, 100);
  EXPECT_EQ(saved(selection), before);

  selection.setImageSize(120, 70);  // the dab's rows (up to 60) still exist
  EXPECT_EQ(selection.getSelectionData(0, 0).rows().size(), 70u);
  EXPECT_NEAR(extentOf(selection.getSelectionData(0, 0)).firstRow, 40, 1);

  selection.setImageSize(120, 30);  // the rows of the dab are gone
  // No remaining row holds runs, so the inverted isEmpty reports that nothing is selected.
  EXPECT_FALSE(selection.isEmpty());
}

TEST_F(PhotoEditorSelectionTest, SavedFormRoundTripsAndHasTheDocumentedSize) {
  selection.setImageSize(1000, 800);
  // An empty 1000 by 800 selection saves 24 header bytes plus 6401 rows, each holding only an
  // 8-byte count: 24 + 51208.
  EXPECT_EQ(saved(selection).size(), 51232u);  // 24 + (8 x 800 + 1) x 8 bytes

  selection.addSelectionBrush({100, 100}, {400, 300}, 25);
  // Removing a smaller dab from the middle of the stroke puts a hole in it, so the round trip
  // covers both runs and gaps.
  selection.removeSelectionBrush({250, 200}, {250, 200}, 10);
  const std::vector<uint8_t> bytes = saved(selection);
  PhotoEditorSelectionImpl loaded(view);
  ASSERT_TRUE(loaded.rawLoad(bytes.data(), bytes.size()));
  EXPECT_TRUE(loaded.equals(selection));
  // Equality is checked both ways, and then resaving the loaded copy must give the same bytes.
  EXPECT_TRUE(selection.equals(loaded));
  EXPECT_EQ(saved(loaded), bytes);
}

// A small selection's saved form: header, then rows of (uint64 count, int32 boundaries).
std::vector<uint8_t> block(const std::vector<int32_t>& header, const std::vector<std::vector<int64_t>>& rows) {
  std::vector<uint8_t> bytes(header.size() * 4);
  std::memcpy(bytes.data(), header.data(), bytes.size());
  for (const auto& row : rows) {
    const uint64_t count = static_cast<uint64_t>(row[0]);
    const size_t at = bytes.size();
    bytes.resize(at + 8 + (row.size() - 1) * 4);
    std::memcpy(&bytes[at], &count, 8);
    for (size_t i = 1; i < row.size(); ++i) {
      const int32_t value = static_cast<int32_t>(row[i]);
      std::memcpy(&bytes[at + 8 + (i - 1) * 4], &value, 4);
    }
  }
  return bytes;
}

// Each damaged block is fed to a selection that already holds a dab.
TEST_F(PhotoEditorSelectionTest, DamagedBlocksAreRefusedAndLeaveTheSelectionUnchanged) {
  selection.setImageSize(10, 10);
  selection.addSelectionBrush({5, 5}, {5, 5}, 2);
  const std::vector<uint8_t> before = saved(selection);

  // Going by the case names below, the header is clip left, top, right and bottom, then the first
  // row, then the row count.
  const std::vector<int32_t> header = {0, 0, 80, 80, 0, 2};
  std::vector<uint8_t> cutInRows = block(header, {{2, 1, 5}, {4, 1, 3, 8, 9}});
  // Dropping two bytes cuts the last boundary in half.
  cutInRows.resize(cutInRows.size() - 2);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"shorter than the header", std::vector<uint8_t>(20, 0)},
      {"cut inside the rows", cutInRows},
      {"negative row count", block({0, 0, 80, 80, 0, -1}, {})},
      {"row count beyond the bytes", block({0, 0, 80, 80, 0, 3}, {{0}, {0}})},
      {"boundary count beyond the bytes", block(header, {{2, 1, 5}, {1000000, 1, 3}})},
      {"huge boundary count", block(header, {{2, 1, 5}, {int64_t{1} << 62, 1, 3}})},
      {"odd boundary count", block(header, {{3, 1, 5, 7}, {0}})},
      {"reversed run", block(header, {{2, 5, 1}, {0}})},
      {"unsorted runs", block(header, {{4, 8, 9, 1, 3}, {0}})},
      {"touching runs", block(header, {{4, 1, 3, 4, 9}, {0}})},
      // Numbers that later edits use as sizes and row indices.
      {"clip bottom at the largest integer", block({0, 0, 80, INT32_MAX, 0, 2}, {{2, 1, 5}, {0}})},
      {"clip wider than the largest image", block({0, 0, 2000000000, 80, 0, 2}, {{2, 1, 5}, {0}})},
      {"unordered clip", block({80, 0, 0, 80, 0, 2}, {{0}, {0}})},
      {"clip left of the image", block({-8, 0, 80, 80, 0, 2}, {{2, 1, 5}, {0}})},
      {"first row above the clip", block({0, 10, 80, 80, 0, 2}, {{2, 1, 5}, {0}})},
      {"first row below the clip", block({0, 0, 80, 80, INT32_MAX, 2}, {{2, 1, 5}, {0}})},
      {"more rows than the clip is high", block({0, 0, 80, 1, 0, 3}, {{0}, {0}, {0}})},
      {"run left of the clip's columns", block({4, 0, 80, 80, 0, 2}, {{2, 1, 5}, {0}})},
      {"run right of the clip's columns", block(header, {{2, 70, 81}, {0}})},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(selection.rawLoad(c.bytes.data(), c.bytes.size())) << c.what;
    // Every refusal must leave the saved bytes as they were before the attempt.
    EXPECT_EQ(saved(selection), before) << c.what;
  }

  // Runs 1 to 3 and 5 to 9 leave a one-column gap, unlike the refused touching case of 1 to 3 and
  // 4 to 9. The accepted block saves back byte for byte.
  const std::vector<uint8_t> good = block(header, {{2, 1, 5}, {4, 1, 3, 5, 9}});
  ASSERT_TRUE(selection.rawLoad(good.data(), good.size()));
  EXPECT_EQ(saved(selection), good);
}

TEST_F(PhotoEditorSelectionTest, CopyMakesAnEqualSelection) {
  selection.setImageSize(50, 40);
  // The source holds a lasso polygon plus a triangle, so the copy carries more than brush input.
  selection.addSelectionContour(std::vector<vect2<int>>{{5, 5}, {30, 5}, {30, 30}});
  selection.addSelectionTriangle({40, 2}, {48, 2}, {44, 10});
  PhotoEditorSelectionImpl other(view);
  EXPECT_FALSE(other.equals(selection));
  other.copy(selection);
  EXPECT_TRUE(other.equals(selection));
  // Changing only the copy afterwards makes the two unequal again.
  other.addSelectionBrush({1, 35}, {1, 35}, 1);
  EXPECT_FALSE(other.equals(selection));
}

TEST_F(PhotoEditorSelectionTest, FloatContourIsScaledWithoutTruncation) {
  selection.setImageSize(20, 20);
  // A triangle whose corners are only whole in selection units.
  selection.addSelectionContour(std::vector<float>{2.5f, 2.5f, 12.5f, 2.5f, 2.5f, 12.5f});
  const std::vector<vect3<int>> runs = PhotoEditorSelectionTestApi::contour(selection).getSelection();
  ASSERT_FALSE(runs.empty());
  // 2.5 pixels times 8 units is 20, whereas truncating to 2 first would give 16.
  EXPECT_NEAR(runs.front().y, 20, 1);
  EXPECT_NEAR(runs.front().x, 20, 1);
}

// A second concrete selection whose every override does nothing, used only as a class that the
// implementation does not know.
class OtherSelection : public PhotoEditorSelection {
 public:
  void clear(EClearType) override {}
  void setImageSize(int, int) override {}
  void setScreenDimensions(int, int, int, int) override {}
  void setDrawMode(ContourDrawer::EDrawMode) override {}
  ContourDrawer::EDrawMode getDrawMode() override { return ContourDrawer::KDrawNothing; }
  void addSelectionBrush(const vect2<int>&, const vect2<int>&, int) override {}
  void removeSelectionBrush(const vect2<int>&, const vect2<int>&, int) override {}
  void addSelectionContour(const std::vector<vect2<int>>&) override {}
  void addSelectionContour(const std::vector<float>&) override {}
  void addSelectionTriangle(const vect2<int>&, const vect2<int>&, const vect2<int>&) override {}
  void resetCurrentContour() override {}
  void addContourPoint(const vect2<int>&) override {}
  void setContourLineColor(unsigned) override {}
  void update(float) override {}
  void draw(float, bool) override {}
  algotest::ImageSelection getSelectionData(int, int) override { return {}; }
  void copy(const PhotoEditorSelection&) override {}
  bool equals(const PhotoEditorSelection&) override { return false; }
  bool isEmpty() override { return false; }
  void* rawSave(size_t*) override { return nullptr; }
  bool rawLoad(const void*, size_t) override { return false; }
};

TEST_F(PhotoEditorSelectionTest, CopyAndEqualsRefuseAnotherClass) {
  OtherSelection other;
  // As the std::bad_cast shows, both calls cast their argument to the implementation by reference.
  EXPECT_THROW(selection.copy(other), std::bad_cast);
  EXPECT_THROW(selection.equals(other), std::bad_cast);
}

TEST_F(PhotoEditorSelectionTest, ClearBitsEmptyTheirOwnPartOnly) {
  selection.setImageSize(50, 50);
  selection.addSelectionBrush({20, 20}, {20, 20}, 5);
  selection.addContourPoint({1, 1});
  selection.addContourPoint({9, 9});

  // Clearing the drawer keeps the brush selection and leaves the lasso as one empty contour.
  selection.clear(PhotoEditorSelection::KClearContourDrawer);
  EXPECT_TRUE(selection.isEmpty());
  // Copies: the drawer may replace its contour set on any call.
  ContourDrawer::ContourSet lasso = ContourDrawerTestApi::contours(PhotoEditorSelectionTestApi::drawer(selection));
  ASSERT_EQ(lasso.size(), 1u);
  EXPECT_TRUE(lasso[0].empty());

  selection.addContourPoint({3, 3});
  // Clearing the selection empties the runs but keeps the 50 image rows. It leaves the lasso
  // alone, and the lasso's new point sits in a second contour.
  selection.clear(PhotoEditorSelection::KClearSelection);
  EXPECT_FALSE(selection.isEmpty());
  EXPECT_EQ(selection.getSelectionData(0, 0).rows().size(), 50u);
  lasso = ContourDrawerTestApi::contours(PhotoEditorSelectionTestApi::drawer(selection));
  ASSERT_EQ(lasso.size(), 2u);
  EXPECT_EQ(lasso[1].size(), 1u);
}

TEST_F(PhotoEditorSelectionTest, TessellatedPrimitivesAreKeptByTypeAndOthersDropped) {
  const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // The selection is called like a tessellation output, with vertices, a vertex count and a
  // primitive type. Triangles are stored and lines are dropped.
  selection(triangle, 3, GL_TRIANGLES);
  selection(triangle, 3, GL_LINES);
  EXPECT_EQ(PhotoEditorSelectionTestApi::triangles(selection), std::vector<float>(triangle, triangle + 9));
  // The count recorded is 9, the number of floats in three vertices.
  EXPECT_EQ(PhotoEditorSelectionTestApi::triangleCounts(selection), std::vector<int>{9});
}

// Line mode makes update build outlines as well as the fill.
TEST_F(PhotoEditorSelectionTest, UpdateInLineModeBuildsOutlinesInImageCoordinates) {
  selection.setImageSize(100, 100);
  view.displayWidth = 100;
  view.displayHeight = 100;
  selection.setDrawMode(ContourDrawer::KDrawLines);
  selection.addSelectionBrush({50, 50}, {50, 50}, 10);
  selection.update(1);
  // Copies: update builds a new outline set and the drawer drops the one it held.
  ContourDrawer::ContourSet outlines = ContourDrawerTestApi::contours(PhotoEditorSelectionTestApi::drawer(selection));
  ASSERT_EQ(outlines.size(), 1u);
  for (const vect3<float>& p : outlines[0]) {
    const float distance = std::hypot(p.x - 50, p.y - 50);
    // Outline points lie on the dab's edge within 1.5 pixels, measured in image coordinates.
    EXPECT_NEAR(distance, 10, 1.5) << p.x << ", " << p.y;
  }
  // The fill covers the dab with one rectangle per sampled row.
  const std::vector<float>& fill = PhotoEditorSelectionTestApi::fill(selection);
  ASSERT_FALSE(fill.empty());
  // Each rectangle takes eighteen floats: six vertices of three floats.
  EXPECT_EQ(fill.size() % 18, 0u);

  // The tool's mode builds no outlines.
  selection.setDrawMode(ContourDrawer::KDrawCurrentTextured);
  // The drawer is cleared first so that the earlier outlines are gone. The update in textured mode
  // then adds none.
  selection.clear(PhotoEditorSelection::KClearContourDrawer);
  selection.update(1);
  outlines = ContourDrawerTestApi::contours(PhotoEditorSelectionTestApi::drawer(selection));
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_TRUE(outlines[0].empty());
}

}  // namespace
