// Scanline spans of polygons.
#include "algotest/algotest/ImagePolygon.h"

#include <gtest/gtest.h>

#include <vector>

namespace algotest {
namespace {

struct Span {
  float x, y, width;
  friend bool operator==(const Span&, const Span&) = default;
};

std::ostream& operator<<(std::ostream& out, const Span& s) {
  return out << "(" << s.x << ", " << s.y << ", " << s.width << ")";
}

std::vector<Span> spansOf(const std::vector<vect2<int>>& vertices, float step, bool align, float offset) {
  std::vector<Span> spans;
  for (const ScanlineSegment& s : ImagePolygon{vertices}.generateScanlines(step, align, offset)) {
    spans.push_back({s.x, s.y, s.width});
  }
  return spans;
}

TEST(ImagePolygon, DegeneratePolygonsGiveNothing) {
  EXPECT_TRUE(spansOf({}, 1, true, 0.5f).empty());
  EXPECT_TRUE(spansOf({{3, 4}}, 1, true, 0.5f).empty());
  EXPECT_TRUE(spansOf({{0, 2}, {5, 2}, {9, 2}}, 1, false, 0).empty());
}

TEST(ImagePolygon, SquareOnPixelCentres) {
  const std::vector<Span> expected{{0, 0.5f, 4}, {0, 1.5f, 4}, {0, 2.5f, 4}, {0, 3.5f, 4}};
  EXPECT_EQ(spansOf({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 1, true, 0.5f), expected);
}

TEST(ImagePolygon, UnalignedScanStartsAtTheTopAndIsHalfOpen) {
  // Lines at y = 0, 2: the top edge belongs to the square, the bottom edge (y = 4) does not.
  const std::vector<Span> expected{{0, 0, 4}, {0, 2, 4}};
  EXPECT_EQ(spansOf({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2, false, 0), expected);
}

TEST(ImagePolygon, TwoPointsGiveZeroWidthSpans) {
  const std::vector<Span> expected{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
  EXPECT_EQ(spansOf({{0, 0}, {3, 3}}, 1, false, 0), expected);
}

TEST(ImagePolygon, TriangleInterpolatesEdges) {
  // Apex at the top; the sides widen by one column per row on each side.
  const std::vector<Span> expected{{3.5f, 0.5f, 1}, {2.5f, 1.5f, 3}, {1.5f, 2.5f, 5}};
  EXPECT_EQ(spansOf({{4, 0}, {7, 3}, {1, 3}}, 1, true, 0.5f), expected);
}

TEST(ImagePolygon, ConcaveShapeGivesSeveralSpansPerLineLeftToRight) {
  // A "U": two prongs from y 0 to 4 joined by a base from y 4 to 6.
  const std::vector<vect2<int>> u{{0, 0}, {2, 0}, {2, 4}, {6, 4}, {6, 0}, {8, 0}, {8, 6}, {0, 6}};
  const std::vector<Span> spans = spansOf(u, 1, true, 0.5f);
  ASSERT_EQ(spans.size(), 10u);
  for (int line = 0; line < 4; ++line) {
    const float y = line + 0.5f;
    EXPECT_EQ(spans[2 * line], (Span{0, y, 2}));
    EXPECT_EQ(spans[2 * line + 1], (Span{6, y, 2}));
  }
  EXPECT_EQ(spans[8], (Span{0, 4.5f, 8}));
  EXPECT_EQ(spans[9], (Span{0, 5.5f, 8}));
}

TEST(ImagePolygon, CrossingEdgesAreReorderedByX) {
  // A bow tie: its two slanted edges cross at y = 2, so their order by x flips there.
  const std::vector<Span> spans = spansOf({{0, 0}, {4, 0}, {0, 4}, {4, 4}}, 1, true, 0.5f);
  ASSERT_EQ(spans.size(), 4u);
  for (const Span& span : spans) {
    EXPECT_GE(span.width, 0) << span;
  }
  EXPECT_EQ(spans[0], (Span{0.5f, 0.5f, 3}));
  EXPECT_EQ(spans[3], (Span{0.5f, 3.5f, 3}));
}

}  // namespace
}  // namespace algotest
