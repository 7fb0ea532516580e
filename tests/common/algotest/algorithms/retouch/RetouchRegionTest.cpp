// The removal region around a marked rectangle.
#include "algotest/algorithms/retouch/RetouchRegion.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using algotest::ImageRect;

// One row of the table: the marked rectangle as min and max corners, the photo size, and the
// rectangle computeRetouchRegion must return. The numbers in the case comments read expected as
// left, top, width and height.
struct RegionCase {
  const char* name;
  int minX, minY, maxX, maxY, imageWidth, imageHeight;
  ImageRect expected;
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

class RetouchRegionTest : public testing::TestWithParam<RegionCase> {};

TEST_P(RetouchRegionTest, GrowsTheMarkAndClipsToThePhoto) {
  const RegionCase& c = GetParam();
  // Each side is grown and then clipped. For MarkAtTheCornerIsClipped, e = 110, so the left and
  // top edges at -110 clip to 0, the right edge becomes 40 + 110 = 150 and the bottom 30 + 110 =
  // 140. That gives {0, 0, 150, 140}.
  EXPECT_EQ(retouch::computeRetouchRegion(c.minX, c.minY, c.maxX, c.maxY, c.imageWidth, c.imageHeight), c.expected);
}

// The last argument names each instantiated test after its case, so case names must be unique and
// usable as identifiers. For MarginStepsAtSixHundred, a third of the 599-pixel width is 199, so
// left = 1000 - 199 = 801 and width = 1599 + 199 - 801 = 997.
INSTANTIATE_TEST_SUITE_P(
    Cases, RetouchRegionTest,
    testing::Values(
        // e = 110: x 390..620, y 290..520.
        RegionCase{"SmallMark", 500, 400, 510, 410, 2000, 1500, {390, 290, 230, 230}},
        RegionCase{"MarkAtTheCornerIsClipped", 0, 0, 40, 30, 2000, 1500, {0, 0, 150, 140}},
        RegionCase{"MarkAtTheFarCornerIsClipped", 1980, 1490, 2000, 1500, 2000, 1500, {1870, 1380, 130, 120}},
        // 1200 wide: e = 2 * 30 + 110 = 170, but a third of the width (400) is larger.
        RegionCase{"WideMarkUsesAThirdOfItsWidth", 1000, 700, 2200, 760, 4000, 3000, {600, 530, 2000, 400}},
        // 599 pixels add nothing to e; 600 add 30.
        RegionCase{"MarginStepsAtSixHundred", 1000, 1000, 1599, 1010, 4000, 3000, {801, 890, 997, 230}},
        RegionCase{"MarginStepsAtSixHundredPlusOne", 1000, 1000, 1600, 1010, 4000, 3000, {800, 860, 1000, 290}}),
    [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST(RetouchRegion, AResetRectangleGivesAnEmptyRegion) {
  // A reset rectangle has its min corner at the photo size and its max at zero. Only a width and
  // height below one are required, not a particular rectangle.
  const ImageRect region = retouch::computeRetouchRegion(2000, 1500, 0, 0, 2000, 1500);
  EXPECT_LT(region.width, 1);
  EXPECT_LT(region.height, 1);
}

}  // namespace
