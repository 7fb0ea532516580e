// A brush segment selects exactly the union of its two end discs and its scanline band, clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "OpenGL/ToolsUtil/SelectionContour.h"
#include "OpenGL/ToolsUtil/SelectionContourRow.h"
#include "SelectionContourTestApi.h"
#include "algotest/algotest/ImagePolygon.h"

namespace {

using Row = SelectionContour::Row;

// The expected trace clamps run ends to x1 itself, and the whole-image clip uses 399 and KRows -
// 1, so the bounds are inclusive.
struct Clip {
  int x0, y0, x1, y1;
};

struct SegmentCase {
  vect2<int> p0, p1;
  int radius;
  Clip clip;
  const char* what;
};

// Both contours store this many rows, and shapes past them are dropped.
constexpr int KRows = 400;

// Both contours get the same rows, clip and earlier strokes. Any difference therefore comes from
// how the segment is added, including its merges with the runs already there.
void prepare(SelectionContour& contour, const Clip& clip) {
  contour.resizeRows(KRows);
  contour.setClipRect(clip.x0, clip.y0, clip.x1, clip.y1);
  // Earlier strokes the segment meets, touches and crosses.
  contour.addCircle({150, 150}, 30);
  contour.addTriangle({10, 300}, {390, 310}, {200, 330});
}

// The segment drawn shape by shape: both discs, then the band of the quadrilateral whose sides lie
// a radius from the segment (corners truncated toward zero), its scanlines on the half-pixel grid
// with their ends truncated, clipped to the columns, every row it reached merged.
void drawShapeByShape(SelectionContour& contour, vect2<int> p0, vect2<int> p1, int radius, const Clip& clip) {
  contour.addCircle(p0, radius);
  contour.addCircle(p1, radius);
  // Equal ends give only a disc, because the band's normal would divide by a zero length.
  if (p0.x == p1.x && p0.y == p1.y) return;
  const float dx = static_cast<float>(p1.x - p0.x);
  const float dy = static_cast<float>(p1.y - p0.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  // The normal (dy, -dx) is scaled to the radius. For (50, 120) to (250, 120) with radius 25, nx
  // is 0 and ny is -25, giving corners at rows 145 and 95.
  const float nx = static_cast<float>(radius) * dy / length;
  const float ny = static_cast<float>(radius) * -dx / length;
  algotest::ImagePolygon band;
  // The casts truncate toward zero, so -40.7 becomes -40, not -41.
  band.vertices = {{static_cast<int>(p0.x - nx), static_cast<int>(p0.y - ny)},
                   {static_cast<int>(p0.x + nx), static_cast<int>(p0.y + ny)},
                   {static_cast<int>(p1.x + nx), static_cast<int>(p1.y + ny)},
                   {static_cast<int>(p1.x - nx), static_cast<int>(p1.y - ny)}};
  for (const algotest::ScanlineSegment& span : band.generateScanlines(1, true, 0.5f)) {
    const int y = static_cast<int>(span.y);
    // Rows outside the stored ones are skipped, as are spans lying wholly right of the clip or
    // ending at or left of column 0.
    if (y < 0 || y >= KRows || span.x > static_cast<float>(clip.x1) || span.x + span.width <= 0) continue;
    // Clamps to the inclusive columns. Under the inner clip, a span from -12.3 to 30.8 becomes 40
    // to 30 and is skipped.
    const int start = std::max(clip.x0, static_cast<int>(span.x));
    const int end = std::min(static_cast<int>(span.x + span.width), clip.x1);
    if (start > end) continue;
    Row& row = SelectionContourTestApi::row(contour, y);
    // Merging after each added run joins touching runs into one.
    selection_contour_row::addRun(row, start, end);
    selection_contour_row::mergeTouchingRuns(row);
  }
}

TEST(SelectionBrushSegment, SelectsTheUnionOfItsDiscsAndBandClippedToTheRectangle) {
  const Clip whole{0, 0, 399, KRows - 1};
  const Clip inner{40, 30, 360, 350};
  const SegmentCase cases[] = {
      {{100, 100}, {100, 100}, 20, whole, "a dot"},
      {{50, 120}, {250, 120}, 25, whole, "horizontal"},
      {{200, 20}, {200, 380}, 12, whole, "vertical"},
      {{60, 60}, {340, 330}, 40, whole, "diagonal over the triangle"},
      {{300, 80}, {90, 260}, 33, whole, "right to left, upwards in y order"},
      {{150, 150}, {151, 152}, 31, whole, "a one-pixel step on the earlier disc"},
      {{120, 150}, {200, 150}, 30, whole, "touching and covering the earlier disc"},
      {{30, 100}, {170, 60}, 150, whole, "radius past the segment's length"},
      {{-40, 200}, {60, 210}, 70, whole, "past the left edge"},
      {{350, -30}, {420, 90}, 50, whole, "past the top and right edges"},
      {{100, 390}, {300, 450}, 45, whole, "past the stored rows"},
      {{20, 20}, {380, 370}, 60, inner, "crossing an inner clip rectangle"},
      {{10, 200}, {30, 340}, 25, inner, "beside an inner clip rectangle"},
      {{200, 2}, {205, 7}, 1, whole, "radius one"},
  };
  // Each case gets fresh contours, so no case sees another case's strokes.
  for (const SegmentCase& c : cases) {
    SelectionContour drawn;
    SelectionContour expected;
    prepare(drawn, c.clip);
    prepare(expected, c.clip);
    drawn.addSelectionBrush(c.p0, c.p1, c.radius);
    drawShapeByShape(expected, c.p0, c.p1, c.radius, c.clip);
    for (int y = 0; y < KRows; ++y) {
      // ASSERT stops at the first differing row and reports the case name.
      ASSERT_EQ(SelectionContourTestApi::row(drawn, y), SelectionContourTestApi::row(expected, y))
          << c.what << ", row " << y;
    }
  }
}

// A stroke of segments, each starting where the previous one ended, as a finger draws.
TEST(SelectionBrushSegment, AStrokeSelectsWhatItsSegmentsSelectOneByOne) {
  const Clip whole{0, 0, 399, KRows - 1};
  // The points include a one-pixel step, a repeated point that gives a zero-length segment, and a
  // long last segment toward the corner.
  const vect2<int> points[] = {{30, 40}, {45, 52}, {80, 60}, {81, 61}, {120, 140}, {118, 220}, {60, 300}, {60, 300}, {390, 395}};
  SelectionContour drawn;
  SelectionContour expected;
  prepare(drawn, whole);
  prepare(expected, whole);
  // Each segment starts at the previous segment's end, so the shared end discs are added twice.
  for (size_t i = 0; i + 1 < std::size(points); ++i) {
    drawn.addSelectionBrush(points[i], points[i + 1], 17);
    drawShapeByShape(expected, points[i], points[i + 1], 17, whole);
  }
  for (int y = 0; y < KRows; ++y) {
    ASSERT_EQ(SelectionContourTestApi::row(drawn, y), SelectionContourTestApi::row(expected, y)) << "row " << y;
  }
}

}  // namespace
