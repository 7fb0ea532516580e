// Selecting the object under a tap.
#include "algotest/algorithms/selection/SelectObjectInArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SelectionImageFixtures.h"

namespace image_algorithm {
namespace {

using image::testing::makeImage;

// Light background with dark squares (inclusive boxes); every alpha 255.
struct Square {
  int left;
  int top;
  int right;
  int bottom;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

std::unique_ptr<image::CImage> squaresScene(int width, int height, const std::vector<Square>& squares) {
  return makeImage(width, height, [&](int x, int y) -> std::array<unsigned char, 4> {
    for (const Square& square : squares) {
      if (square.contains(x, y)) {
        return {30, 25, 20, 255};
      }
    }
    return {225, 230, 220, 255};
  });
}

std::vector<unsigned char> alphas(const image::CImage& image) {
  std::vector<unsigned char> values;
  for (int y = 0; y < image.getHeight(); ++y) {
    for (int x = 0; x < image.getWidth(); ++x) {
      values.push_back(image.pixel(x, y)[3]);
    }
  }
  return values;
}

TEST(SelectObjectInAreaTest, ATapMoreThanHalfTheRadiusOutsideIsRefused) {
  const int radius = 20;
  auto image = squaresScene(60, 40, {{0, 0, 12, 39}});
  const std::vector<unsigned char> before = alphas(*image);
  EXPECT_FALSE(SelectObjectInArea(image.get(), {-radius / 2 - 1, 10}, radius, false));
  EXPECT_FALSE(SelectObjectInArea(image.get(), {10, 40 + radius / 2}, radius, false));
  EXPECT_EQ(alphas(*image), before);
  EXPECT_TRUE(SelectObjectInArea(image.get(), {-radius / 2, 10}, radius, false));
}

TEST(SelectObjectInAreaTest, AFeaturelessAreaIsRefused) {
  auto image = squaresScene(200, 150, {});
  const std::vector<unsigned char> before = alphas(*image);
  EXPECT_FALSE(SelectObjectInArea(image.get(), {100, 75}, 40, true));
  EXPECT_FALSE(SelectObjectInArea(image.get(), {100, 75}, 40, false));
  EXPECT_EQ(alphas(*image), before);
  EXPECT_FALSE(SelectObjectInArea(image.get(), {100, 75}, 0, false));
}

// A vertical step of d levels gives edge pixels of 3d / 2 per channel, and the strongest edge is
// their channel mean: an area is worth segmenting only above 94 grey levels.
TEST(SelectObjectInAreaTest, TheStrongestEdgeMustExceed94) {
  struct EdgeCase {
    int step[3];
    int strongest;  // (3r / 2 + 3g / 2 + 3b / 2) / 3
    bool answer;
  };
  for (const EdgeCase& c : {EdgeCase{{62, 62, 62}, 93, false}, EdgeCase{{63, 63, 63}, 94, false},
                            EdgeCase{{63, 63, 65}, 95, true}, EdgeCase{{64, 64, 64}, 96, true}}) {
    auto image = makeImage(60, 40, [&c](int x, int) -> std::array<unsigned char, 4> {
      if (x < 30) return {100, 100, 100, 255};
      return {static_cast<unsigned char>(100 + c.step[0]), static_cast<unsigned char>(100 + c.step[1]),
              static_cast<unsigned char>(100 + c.step[2]), 255};
    });
    EXPECT_EQ(SelectObjectInArea(image.get(), {28, 20}, 10, false), c.answer) << "strongest edge " << c.strongest;
  }
}

TEST(SelectObjectInAreaTest, AnAreaBelowFiveByFiveHasNoEdgeImageAndIsRefused) {
  struct Size {
    int width, height;
    bool answer;
  };
  // Dark up to the middle column, light right of it: a strong edge wherever an edge image is made.
  for (const Size size : {Size{4, 4, false}, Size{4, 9, false}, Size{9, 4, false}, Size{5, 5, true}}) {
    const int cx = size.width / 2;
    const int cy = size.height / 2;
    auto image = squaresScene(size.width, size.height, {{0, 0, cx, size.height - 1}});
    const std::vector<unsigned char> before = alphas(*image);
    EXPECT_EQ(SelectObjectInArea(image.get(), {cx, cy}, 3, false), size.answer) << size.width << "x" << size.height;
    if (!size.answer) {
      EXPECT_EQ(alphas(*image), before);
    }
  }
}

TEST(SelectObjectInAreaTest, WithoutSegmentingTheAnswerIsTheDiscAndTheCentreSquare) {
  const int radius = 6;  // disc: squared distance below 0.85 * 36 = 30.6; the 9 x 9 square is wider
  auto image = squaresScene(40, 30, {{25, 0, 39, 29}});
  ASSERT_TRUE(SelectObjectInArea(image.get(), {20, 15}, radius, false));
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int dx = x - 20;
      const int dy = y - 15;
      const bool expected = dx * dx + dy * dy < 30.6 || (std::abs(dx) <= 4 && std::abs(dy) <= 4);
      EXPECT_EQ(image->pixel(x, y)[3], expected ? 128 : 255) << x << "," << y;
    }
  }
}

TEST(SelectObjectInAreaTest, SegmentingSelectsTheDarkObjectAndNothingElse) {
  // The tapped square, and a second one outside the search box that must stay unselected.
  const Square tapped{90, 70, 121, 97};
  const Square outside{10, 10, 40, 40};
  auto image = squaresScene(300, 200, {tapped, outside});
  ASSERT_TRUE(SelectObjectInArea(image.get(), {105, 84}, 40, true));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      EXPECT_EQ(image->pixel(x, y)[3], tapped.contains(x, y) ? 128 : 255) << x << "," << y;
    }
  }
}

struct SearchBoxCase {
  int radius;
  vect2<int> tap;
  int boxCorner;   // left and top of the search box
  Square object;   // odd left edge
  bool halved;
};

class SelectObjectInAreaBoxTest : public ::testing::TestWithParam<SearchBoxCase> {};

TEST_P(SelectObjectInAreaBoxTest, ABoxOf299IsUsedAtFullSizeAndOneOf300IsHalved) {
  const SearchBoxCase& c = GetParam();
  auto image = squaresScene(700, 600, {c.object});
  ASSERT_TRUE(SelectObjectInArea(image.get(), c.tap, c.radius, true));
  // At full size the selection follows the object exactly; halved, it is made of the 2 x 2 blocks
  // counted from the box's corner, so the odd edge cannot be followed.
  bool exact = true;
  bool blocky = true;
  for (int y = c.boxCorner; y < c.boxCorner + 298; ++y) {
    for (int x = c.boxCorner; x < c.boxCorner + 298; ++x) {
      const bool selected = image->pixel(x, y)[3] == 128;
      exact = exact && selected == c.object.contains(x, y);
      const int blockX = c.boxCorner + (x - c.boxCorner) / 2 * 2;
      const int blockY = c.boxCorner + (y - c.boxCorner) / 2 * 2;
      blocky = blocky && selected == (image->pixel(blockX, blockY)[3] == 128);
    }
  }
  EXPECT_EQ(exact, !c.halved);
  EXPECT_TRUE(blocky || !c.halved);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SelectObjectInAreaBoxTest,
    ::testing::Values(SearchBoxCase{149, {250, 250}, 101, {171, 150, 330, 260}, false},  // box 101..399
                      SearchBoxCase{150, {149, 149}, 0, {71, 50, 230, 160}, true}),    // box 0..299
    [](const ::testing::TestParamInfo<SearchBoxCase>& info) { return "Radius" + std::to_string(info.param.radius); });

}  // namespace
}  // namespace image_algorithm
