// The beam search's end choice, line fitting and band marking.
#include <gtest/gtest.h>

#include <cmath>

#include "algotest/algorithms/WireSelectionTool/FindWireWithBeamSearch.h"
#include "algotest/algorithms/WireSelectionTool/MarkSelection.h"
#include "algotest/algotest/PlainImage.h"

namespace FindWires {
namespace {

// The points lie exactly on a line with slope 2/3, so the fitted ends coincide with the first and
// last points.
TEST(LinearRegression, FitsASegmentFromTheFirstPointsSide) {
  const std::vector<vect2<int>> points = {{10, 10}, {13, 12}, {16, 14}, {19, 16}};
  vect2<float> a;
  vect2<float> b;
  FindWireWithBeamSearch::linearRegression(points.data(), points.data() + points.size(), a, b);
  EXPECT_NEAR(a.x, 10.0f, 1e-3f);
  EXPECT_NEAR(a.y, 10.0f, 1e-3f);
  EXPECT_NEAR(b.x, 19.0f, 1e-3f);
  EXPECT_NEAR(b.y, 16.0f, 1e-3f);
  // Reversed points: a is again on the side of the first.
  const std::vector<vect2<int>> reversed(points.rbegin(), points.rend());
  FindWireWithBeamSearch::linearRegression(reversed.data(), reversed.data() + reversed.size(), a, b);
  EXPECT_NEAR(a.x, 19.0f, 1e-3f);
  EXPECT_NEAR(b.x, 10.0f, 1e-3f);
}

// Every x is 5, so the fit has to work with a line of constant x.
TEST(LinearRegression, VerticalPointsUseTheSecondDirection) {
  const std::vector<vect2<int>> points = {{5, 0}, {5, 4}, {5, 8}};
  vect2<float> a;
  vect2<float> b;
  FindWireWithBeamSearch::linearRegression(points.data(), points.data() + points.size(), a, b);
  EXPECT_NEAR(a.x, 5.0f, 1e-4f);
  EXPECT_NEAR(a.y, 0.0f, 1e-4f);
  EXPECT_NEAR(b.y, 8.0f, 1e-4f);
}

TEST(LinearRegressionDeathTest, NeedsTwoPoints) {
  const vect2<int> one{1, 1};
  vect2<float> a;
  vect2<float> b;
  // EXPECT_DEATH matches the text as a regular expression against what the dying process prints.
  EXPECT_DEATH(FindWireWithBeamSearch::linearRegression(&one, &one + 1, a, b), "end-beg >= 2");
}

class EndChoice : public testing::Test {
 protected:
  EndChoice() { m_parameters.setDefaults(); }

  // x steps by 5. y stays 50 before the turn, then falls by drop per point from the turn on; for
  // example, turn 8 and drop 4 give 54 at n = 8 and 58 at n = 9.
  std::vector<vect2<int>> wireThatTurnsAt(int turn, int count, int drop) {
    std::vector<vect2<int>> points;
    for (int n = 0; n < count; ++n) points.push_back({5 * n, n < turn ? 50 : 50 + drop * (n - turn + 1)});
    return points;
  }

  FindWireParameters m_parameters;
  // Only the parameters are given; the tests here call methods that need none of the other three
  // arguments.
  FindWireWithBeamSearch m_search{nullptr, nullptr, nullptr, &m_parameters};
};

TEST_F(EndChoice, ASuspectedEndWhereTheWireGoesOnStraightIsNotTaken) {
  // A turn at 100 lies beyond the 12 points, so the wire is straight apart from point 4, which is
  // nudged to 51.
  std::vector<vect2<int>> points = wireThatTurnsAt(100, 12, 0);
  points[4].y = 51;
  std::vector<int> stops = {6};
  m_search.testPossibleStops(points, stops, 3.0f);
  EXPECT_EQ(points.size(), 12u);
  EXPECT_EQ(stops.back(), 12) << "the end of the list is always a candidate";
  EXPECT_EQ(points[4].y, 50) << "the points are moved onto the fitted line";
}

TEST_F(EndChoice, ASuspectedEndWhereTheWireLeavesTheLineIsTaken) {
  // Straight for 8 points, then dropping 4 pixels per point: beyond width + 2 soon after.
  std::vector<vect2<int>> points = wireThatTurnsAt(8, 14, 4);
  std::vector<int> stops = {8};
  m_search.testPossibleStops(points, stops, 3.0f);
  ASSERT_EQ(points.size(), 8u);
  for (const vect2<int>& p : points) EXPECT_EQ(p.y, 50);
}

TEST_F(EndChoice, ShortListsAndEarlyStopsAreLeftAlone) {
  // Three points with no stops stay as they are, and, unlike the 12-point case, no end candidate
  // is added to the list.
  std::vector<vect2<int>> three = wireThatTurnsAt(1, 3, 9);
  std::vector<int> none;
  m_search.testPossibleStops(three, none, 3.0f);
  EXPECT_EQ(three.size(), 3u);
  EXPECT_TRUE(none.empty());

  std::vector<vect2<int>> points = wireThatTurnsAt(2, 10, 9);
  std::vector<int> early = {2, 6};
  // With stops at 2 and 6 on 10 points that turn at 2, no point is dropped.
  m_search.testPossibleStops(points, early, 3.0f);
  EXPECT_EQ(points.size(), 10u);
}

algotest::PlainImage<unsigned char>* blankMask(ref_ptr<algotest::TypedImage<unsigned char>>& owner) {
  // The mask is 20 × 20 with 4 channels, filled with 255, so a marked value of 128 stands out. The
  // image is owned through owner, not through the returned pointer.
  auto* image = new algotest::PlainImage<unsigned char>(20, 20, 4);
  owner = ref_ptr<algotest::TypedImage<unsigned char>>(image);
  std::fill(image->getData(), image->getData() + image->getDataSize(), 255);
  return image;
}

// Both corners are included, and only channel 3 is compared with 128.
int markedInRect(algotest::ImageIndexer<unsigned char>& mask, int x0, int y0, int x1, int y1) {
  int marked = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) marked += mask(x, y)[3] == 128;
  }
  return marked;
}

struct BandCase {
  const char* name;
  vect2<int> p0;
  vect2<int> p1;
  int width;
  int x0, y0, x1, y1;  // the marked rectangle
};

class MarkedBand : public testing::TestWithParam<BandCase> {};

TEST_P(MarkedBand, CoversExactlyItsRectangle) {
  const BandCase& c = GetParam();
  ref_ptr<algotest::TypedImage<unsigned char>> owner;
  blankMask(owner);
  algotest::ImageIndexer<unsigned char> mask(owner);
  MarkSelection(mask, c.p0, c.p1, c.width);
  // For example, the horizontal case covers x 3–12 and y 8–10, which is 10 × 3 = 30 pixels; with
  // width 0 nothing at all may be marked.
  const int area = (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1);
  EXPECT_EQ(markedInRect(mask, c.x0, c.y0, c.x1, c.y1), c.width > 0 ? area : 0);
  EXPECT_EQ(markedInRect(mask, 0, 0, 19, 19), c.width > 0 ? area : 0) << "nothing outside";
  EXPECT_EQ(mask(10, 10)[0], 255) << "only the alpha channel is written";
}

INSTANTIATE_TEST_SUITE_P(
    Segments, MarkedBand,
    // The band starts (width + 1) / 2 rows before the segment: the search hands it pixel centres
    // rounded up (x + 0.5, then + 0.5 and floored), so the band ends up centred on the wire's pixels.
    testing::Values(BandCase{"horizontal", {3, 10}, {12, 10}, 3, 3, 8, 12, 10},
                    BandCase{"vertical", {10, 2}, {10, 8}, 4, 8, 2, 11, 8},
                    // Both ends on one pixel: a block width + 1 wide and width tall.
                    BandCase{"one_pixel", {10, 10}, {10, 10}, 3, 9, 8, 12, 10},
                    BandCase{"no_width", {3, 10}, {12, 10}, 0, 3, 10, 12, 10}),
    [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST(MarkedBandOnTheEdge, PointsJustBeyondTheImageLandOnItsEdge) {
  ref_ptr<algotest::TypedImage<unsigned char>> owner;
  blankMask(owner);
  algotest::ImageIndexer<unsigned char> mask(owner);
  // The segment runs to x = 24 in an image 20 wide. Width 1 moves the band (1 + 1) / 2 = 1 row up
  // to row 4, and it is cut at column 19: x 15 to 19 gives 5 pixels, with none marked anywhere
  // else.
  MarkSelection(mask, {15, 5}, {24, 5}, 1);
  EXPECT_EQ(markedInRect(mask, 15, 4, 19, 4), 5);
  EXPECT_EQ(markedInRect(mask, 0, 0, 19, 19), 5);
}

}  // namespace
}  // namespace FindWires
