// Rectangle clipping and the straight line's points.
#include "algotest/algotest/ImageRect.h"

#include <gtest/gtest.h>

#include "algotest/algotest/Line.h"

namespace algotest {
namespace {

struct ClipCase {
  const char* name;
  ImageRect rect;
  ImageRect expected;
};

class ClipBy : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipBy, ShrinksToTheIntersection) {
  // The clip covers x 10 to 110 and y 20 to 70.
  const ImageRect clip{10, 20, 100, 50};
  ImageRect rect = GetParam().rect;
  // clipBy returns the rectangle it changed, so calls can be chained.
  EXPECT_EQ(&rect.clipBy(clip), &rect);
  const ImageRect& e = GetParam().expected;
  EXPECT_EQ(rect, e) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

// OverlapsTopLeft: x 0..20 meets 10..110 at 10..20 and y 10..30 meets 20..70 at 20..30, giving
// {10, 20, 10, 10}. A rectangle that misses the clip keeps its other axis but gets zero size at
// the clip's far edge, for example x 110 with width 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipBy,
    testing::Values(ClipCase{"Inside", {20, 30, 5, 5}, {20, 30, 5, 5}},
                    ClipCase{"Covering", {0, 0, 500, 500}, {10, 20, 100, 50}},
                    ClipCase{"OverlapsTopLeft", {0, 10, 20, 20}, {10, 20, 10, 10}},
                    ClipCase{"OverlapsBottomRight", {100, 60, 50, 50}, {100, 60, 10, 10}},
                    ClipCase{"LeftOfClip", {-50, 30, 20, 5}, {110, 30, 0, 5}},
                    ClipCase{"RightOfClip", {200, 30, 20, 5}, {110, 30, 0, 5}},
                    ClipCase{"AboveClip", {20, 0, 5, 10}, {20, 70, 5, 0}},
                    ClipCase{"BelowClip", {20, 90, 5, 10}, {20, 70, 5, 0}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(Line, PointsRunFromStartToEnd) {
  const Line line({2, -4}, {6, 8});
  const Arc& arc = line;
  // getPoint is called through an Arc reference, so Line's override is used. At t = 0.25 it gives
  // 2 + 0.25 * 4 = 3 and -4 + 0.25 * 12 = -1.
  const vect2<float> start = arc.getPoint(0), middle = arc.getPoint(0.25f), end = arc.getPoint(1);
  EXPECT_FLOAT_EQ(start.x, 2);
  EXPECT_FLOAT_EQ(start.y, -4);
  EXPECT_FLOAT_EQ(middle.x, 3);
  EXPECT_FLOAT_EQ(middle.y, -1);
  EXPECT_FLOAT_EQ(end.x, 6);
  EXPECT_FLOAT_EQ(end.y, 8);
  // A default Line gives the origin for any t.
  const vect2<float> origin = Line().getPoint(0.7f);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
}

}  // namespace
}  // namespace algotest
