// Outline tracing, hole detection, wide labels and soft corner drawing.
#include "algotest/algorithms/selection/CEdgeEnumerator.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "CEdgeEnumeratorTestApi.h"
#include "SelectionImageFixtures.h"
#include "algotest/sysutils/Random.h"

namespace image_algorithm {
namespace {

using image::CImage;
using image::testing::makeImage;
using image::testing::makeSelection;

// Compares coordinates only, so expected outlines are written without directions.
struct Pixel {
  int x, y;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Lets gtest print pixel vectors when an outline comparison fails.
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.x << "," << p.y << ")";
}

std::vector<Pixel> pixelsOf(const std::vector<EdgePoint>& outline) {
  std::vector<Pixel> pixels;
  for (const EdgePoint& p : outline) {
    pixels.push_back({p.x, p.y});
  }
  return pixels;
}

// Each point is one step from the one before in its direction.
void expectChain(const std::vector<EdgePoint>& outline) {
  // A failed ASSERT here returns only from this helper, not from the calling test.
  ASSERT_FALSE(outline.empty());
  for (size_t i = 1; i < outline.size(); ++i) {
    const EdgePoint& point = outline[i];
    // Each direction must be below 8 before it indexes the step tables.
    ASSERT_LT(point.direction, 8);
    EXPECT_EQ(point.x - outline[i - 1].x, CEdgeEnumerator::kDirectionDx[point.direction]) << "point " << i;
    EXPECT_EQ(point.y - outline[i - 1].y, CEdgeEnumerator::kDirectionDy[point.direction]) << "point " << i;
  }
}

// A chain that also steps from its last point (the start pixel) to its first.
void expectClosedChain(const std::vector<EdgePoint>& outline) {
  // The second ASSERT_FALSE is needed because a failure inside expectChain does not stop this
  // function.
  expectChain(outline);
  ASSERT_FALSE(outline.empty());
  const EdgePoint& first = outline.front();
  const EdgePoint& last = outline.back();
  // The first point's direction is the step from the last point, which closes the loop.
  EXPECT_EQ(first.x - last.x, CEdgeEnumerator::kDirectionDx[first.direction]);
  EXPECT_EQ(first.y - last.y, CEdgeEnumerator::kDirectionDy[first.direction]);
}

TEST(CEdgeEnumerator, StepTableInvertsTheDirections) {
  for (int d = 0; d < 8; ++d) {
    const int dx = CEdgeEnumerator::kDirectionDx[d];
    const int dy = CEdgeEnumerator::kDirectionDy[d];
    // kStepDirection is indexed by the 3x3 offset grid: east (dx 1, dy 0) is index 5.
    EXPECT_EQ(CEdgeEnumerator::kStepDirection[(dy + 1) * 3 + dx + 1], d);
  }
  // Counter-clockwise on screen: a quarter turn on from east is up.
  EXPECT_EQ(CEdgeEnumerator::kDirectionDy[2], -1);
}

TEST(CEdgeEnumerator, LonePixelStartsNoOutline) {
  // A lone pixel yields no outline, and it gets no label either.
  auto image = makeSelection(7, 7, [](int x, int y) { return x == 3 && y == 3; });
  CEdgeEnumerator enumerator(image.get(), true);
  EXPECT_TRUE(enumerator.EnumerateEdges());
  EXPECT_EQ(enumerator.outlineCount(), 0);
  EXPECT_EQ(enumerator.Edge(3, 3), CEdgeEnumerator::kNoOutline);
}

TEST(CEdgeEnumerator, RectangleIsTracedCounterClockwiseFromItsTopLeft) {
  auto image = makeSelection(10, 8, [](int x, int y) { return x >= 2 && x <= 5 && y >= 2 && y <= 4; });
  CEdgeEnumerator enumerator(image.get(), true);
  enumerator.EnumerateEdges();
  ASSERT_EQ(enumerator.outlineCount(), 1);
  // Tracing runs down the left side, along the bottom, up the right side and back along the top.
  // It ends on the start pixel (2, 2).
  const std::vector<Pixel> expected{{2, 3}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {5, 3},
                                    {5, 2}, {4, 2}, {3, 2}, {2, 2}};
  EXPECT_EQ(pixelsOf(enumerator.outlines()[0]), expected);
  expectClosedChain(enumerator.outlines()[0]);
  // (2, 3) is reached from (2, 2) by a step down (direction 6). (5, 3) is reached from (5, 4) by a
  // step up (direction 2).
  EXPECT_EQ(CEdgeEnumeratorTestApi::storedDirection(enumerator, 2, 3), 6);
  EXPECT_EQ(CEdgeEnumeratorTestApi::storedDirection(enumerator, 5, 3), 2);
  EXPECT_FALSE(CEdgeEnumeratorTestApi::isHole(enumerator, 0));
  // An inner pixel belongs to the outline that surrounds it; a pixel outside to none.
  EXPECT_EQ(enumerator.Edge(3, 3), 0);
  EXPECT_EQ(enumerator.Edge(8, 6), CEdgeEnumerator::kNoOutline);
}

// Outline points hold whole image coordinates: a region past x = 32,767 on a very wide image is
// traced where it lies and is neither dropped nor wrapped to negative columns.
TEST(CEdgeEnumerator, RegionPastColumn32767IsTracedWhereItLies) {
  constexpr int KLeft = 40000;
  // A 40010-wide image puts the region past the largest 16-bit signed column.
  auto image = makeSelection(40010, 8, [](int x, int y) { return x >= KLeft && x <= KLeft + 3 && y >= 2 && y <= 4; });
  CEdgeEnumerator enumerator(image.get(), true);
  enumerator.EnumerateEdges();
  ASSERT_EQ(enumerator.outlineCount(), 1);
  const std::vector<Pixel> expected{{KLeft, 3},     {KLeft, 4},     {KLeft + 1, 4}, {KLeft + 2, 4}, {KLeft + 3, 4},
                                    {KLeft + 3, 3}, {KLeft + 3, 2}, {KLeft + 2, 2}, {KLeft + 1, 2}, {KLeft, 2}};
  EXPECT_EQ(pixelsOf(enumerator.outlines()[0]), expected);
  expectClosedChain(enumerator.outlines()[0]);
  EXPECT_EQ(enumerator.Edge(KLeft + 1, 3), 0);
}

TEST(CEdgeEnumerator, RingYieldsItsHoleAsASecondOutline) {
  // Selected 3..10 x 2..8 except the hole 6..7 x 4..6.
  auto image = makeSelection(14, 11, [](int x, int y) {
    // The outer rectangle is 3..10 x 2..8, with the 2x3 hole at 6..7 x 4..6 left unselected.
    const bool outer = x >= 3 && x <= 10 && y >= 2 && y <= 8;
    const bool hole = x >= 6 && x <= 7 && y >= 4 && y <= 6;
    return outer && !hole;
  });
  CEdgeEnumerator enumerator(image.get(), true);
  enumerator.EnumerateEdges();
  // The outer outline comes first as index 0 and the hole second as index 1.
  ASSERT_EQ(enumerator.outlineCount(), 2);
  expectClosedChain(enumerator.outlines()[0]);
  expectClosedChain(enumerator.outlines()[1]);
  EXPECT_FALSE(CEdgeEnumeratorTestApi::isHole(enumerator, 0));
  EXPECT_TRUE(CEdgeEnumeratorTestApi::isHole(enumerator, 1));
  // The hole's outline runs through the ring pixels around the hole, and only through those.
  std::set<std::pair<int, int>> around;
  for (const EdgePoint& p : enumerator.outlines()[1]) {
    EXPECT_TRUE(image->isSelected(p.x, p.y));
    EXPECT_TRUE(p.x >= 5 && p.x <= 8 && p.y >= 3 && p.y <= 7) << p.x << "," << p.y;
    around.insert({p.x, p.y});
  }
  // The 8-connected frame around the 2 x 3 hole: its sides without the four corner pixels.
  EXPECT_EQ(around.size(), 10u);
  // The frame spans columns 5..8 and rows 3..7: 2 * (4 + 5) - 4 = 14 border pixels, less the 4
  // corners, gives 10. (5, 3) is a corner, (6, 3) is not.
  EXPECT_EQ(around.count({5, 3}), 0u);
  EXPECT_EQ(around.count({6, 3}), 1u);
}

TEST(CEdgeEnumerator, RegionAtTheBorderIsTracedAlongTheBorder) {
  auto image = makeSelection(6, 5, [](int x, int y) { return x <= 2 && y <= 1; });
  CEdgeEnumerator enumerator(image.get(), true);
  enumerator.EnumerateEdges();
  ASSERT_EQ(enumerator.outlineCount(), 1);
  const std::vector<Pixel> expected{{0, 1}, {1, 1}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};
  EXPECT_EQ(pixelsOf(enumerator.outlines()[0]), expected);
}

TEST(CEdgeEnumerator, UnselectedModeTracesTheUnselectedRegion) {
  // Columns 0..3 are selected, so tracing the unselected side follows the 4x6 block at x 4..7.
  auto image = makeSelection(8, 6, [](int x, int) { return x <= 3; });
  CEdgeEnumerator enumerator(image.get(), false);
  enumerator.EnumerateEdges();
  ASSERT_EQ(enumerator.outlineCount(), 1);
  const std::vector<EdgePoint>& outline = enumerator.outlines()[0];
  expectClosedChain(outline);
  // The last point is the start pixel, the top-left of the unselected block.
  EXPECT_EQ(pixelsOf(outline).back(), (Pixel{4, 0}));
  for (const EdgePoint& p : outline) {
    EXPECT_FALSE(image->isSelected(p.x, p.y));
  }
  // The border of a 4x6 block has 2 * (4 + 6) - 4 = 16 pixels.
  EXPECT_EQ(outline.size(), 2u * (4 + 6) - 4);
}

// Walks that never find their start pixel again must still end, after one round of their cycle.
struct EndlessWalkCase {
  // Four 4-character rows, where '#' marks a selected pixel.
  const char* name;
  const char* rows[4];
  bool selectedInside;
};

class EndlessWalk : public ::testing::TestWithParam<EndlessWalkCase> {};

TEST_P(EndlessWalk, EndsWithAChainOfRegionPixels) {
  const EndlessWalkCase& c = GetParam();
  auto image = makeSelection(4, 4, [&](int x, int y) { return c.rows[y][x] == '#'; });
  CEdgeEnumerator enumerator(image.get(), c.selectedInside);
  enumerator.EnumerateEdges();
  // Both patterns give two outlines.
  ASSERT_EQ(enumerator.outlineCount(), 2);
  for (const std::vector<EdgePoint>& outline : enumerator.outlines()) {
    // 16 is the pixel count of the 4x4 image, which bounds any outline that does not loop forever.
    EXPECT_LE(outline.size(), 16u);
    expectChain(outline);
    for (const EdgePoint& p : outline) {
      EXPECT_EQ(image->isSelected(p.x, p.y), c.selectedInside);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndlessWalk,
                         ::testing::Values(EndlessWalkCase{"HoleStart", {".##.", "###.", "##.#", ".##."}, true},
                                           EndlessWalkCase{"UnselectedStart", {"#..#", ".#..", "#..#", ".#.#"}, false}),
                         [](const ::testing::TestParamInfo<EndlessWalkCase>& info) { return std::string(info.param.name); });

TEST(CEdgeEnumerator, RandomRegionsGiveChainsOfRegionPixels) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    sysutils::seedRandom(seed);
    // About 45 percent of the 24x18 pixels are selected, with each seed fixing one pattern.
    std::vector<bool> blobs(24 * 18);
    for (size_t i = 0; i < blobs.size(); ++i) {
      blobs[i] = sysutils::random() % 100 < 45;
    }
    auto image = makeSelection(24, 18, [&](int x, int y) { return blobs[y * 24 + x]; });
    for (bool selectedInside : {true, false}) {
      CEdgeEnumerator enumerator(image.get(), selectedInside);
      enumerator.EnumerateEdges();
      // For every seed and both modes, at least one outline must be found.
      EXPECT_GT(enumerator.outlineCount(), 0) << "seed " << seed;
      for (const std::vector<EdgePoint>& outline : enumerator.outlines()) {
        expectChain(outline);
        for (const EdgePoint& p : outline) {
          ASSERT_EQ(image->isSelected(p.x, p.y), selectedInside) << "seed " << seed;
        }
      }
    }
  }
}

TEST(CEdgeEnumerator, MoreThan255OutlinesKeepDistinctLabels) {
  // 2 x 2 blocks on a 3-pixel grid: 20 x 15 = 300 separate regions.
  auto image = makeSelection(60, 45, [](int x, int y) { return x % 3 < 2 && y % 3 < 2; });
  // A 60x45 grid with period 3 gives 20 x 15 = 300 blocks.
  CEdgeEnumerator enumerator(image.get(), true);
  enumerator.EnumerateEdges();
  ASSERT_EQ(enumerator.outlineCount(), 300);
  std::set<int> labels;
  for (int by = 0; by < 15; ++by) {
    for (int bx = 0; bx < 20; ++bx) {
      const int label = enumerator.Edge(3 * bx, 3 * by);
      // Labels follow scan order of the blocks, row by row, from 0 to 299. Block (3, 2) gets 2 *
      // 20 + 3 = 43, and labels above 255 stay distinct.
      EXPECT_EQ(label, by * 20 + bx);
      EXPECT_EQ(enumerator.Edge(3 * bx + 1, 3 * by + 1), label);
      labels.insert(label);
    }
  }
  EXPECT_EQ(labels.size(), 300u);
  // (2, 2) lies in a gap between blocks, so it has no label.
  EXPECT_EQ(enumerator.Edge(2, 2), CEdgeEnumerator::kNoOutline);
}

TEST(CEdgeEnumerator, DrawEdgesBlendsOnlyAroundTheStaircaseCorners) {
  // Red staircase (3-pixel steps) selected on an unselected blue background.
  const auto inside = [](int x, int y) { return x >= 2 && y >= 2 && (x - 2) / 3 + (y - 2) / 3 < 4; };
  // The staircase is red with alpha 128 and the background blue with alpha 255.
  auto image = makeImage(20, 20, [&](int x, int y) -> std::array<unsigned char, 4> {
    return inside(x, y) ? std::array<unsigned char, 4>{255, 0, 0, 128} : std::array<unsigned char, 4>{0, 0, 255, 255};
  });
  // A copy taken before tracing, so changed pixels can be found afterwards.
  auto original = makeImage(20, 20, [&](int x, int y) -> std::array<unsigned char, 4> {
    const unsigned char* p = image->pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
  });
  CEdgeEnumerator enumerator(image.get(), true);
  enumerator.EnumerateEdges();
  ASSERT_EQ(enumerator.outlineCount(), 1);
  enumerator.DrawEdges();

  int changed = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const unsigned char* before = original->pixel(x, y);
      const unsigned char* after = image->pixel(x, y);
      if (std::equal(before, before + 4, after)) {
        continue;
      }
      ++changed;
      // Only pixels next to the staircase's slanted side change, towards the other side's colour.
      EXPECT_TRUE(x >= 2 && y >= 2 && x <= 16 && y <= 16) << x << "," << y;
      // Red plus blue near 255 with no green means a mix of the two sides' colours.
      EXPECT_NEAR(after[0] + after[2], 255, 1) << x << "," << y;
      EXPECT_EQ(after[1], 0);
      // Any changed pixel ends with an alpha of at most 230.
      EXPECT_LE(after[3], 230);
    }
  }
  EXPECT_GT(changed, 0);
}

TEST(CEdgeEnumerator, DrawEdgesWithoutOutlinesChangesNothing) {
  // With nothing selected, there are no outlines to draw.
  auto image = makeSelection(5, 5, [](int, int) { return false; });
  CEdgeEnumerator enumerator(image.get(), true);
  enumerator.EnumerateEdges();
  enumerator.DrawEdges();
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Every alpha must still be 255 after DrawEdges.
      EXPECT_EQ(image->pixel(x, y)[3], 255);
    }
  }
}

}  // namespace
}  // namespace image_algorithm
