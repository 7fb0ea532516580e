// Cutting one staircase corner of an enlarged selection.
#include "algotest/algorithms/selection/FixAngleZone.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "SelectionImageFixtures.h"

namespace image_algorithm {
namespace {

EdgePoint at(int x, int y) {
  EdgePoint point;
  point.x = static_cast<int16_t>(x);
  point.y = static_cast<int16_t>(y);
  return point;
}

std::set<std::pair<int, int>> selectedPixels(const image::CImage& image) {
  std::set<std::pair<int, int>> pixels;
  for (int y = 0; y < image.getHeight(); ++y) {
    for (int x = 0; x < image.getWidth(); ++x) {
      if (image.pixel(x, y)[3] == image::CImage::kSelectedAlpha) {
        pixels.insert({x, y});
      }
    }
  }
  return pixels;
}

TEST(FixAngleZoneTest, LongLegsAreCutToTheLegLengthAndTheCornerTriangleIsSelected) {
  auto image = image::testing::makeSelection(30, 20, [](int, int) { return false; });
  // The corner arrives off its axis-aligned place and is snapped to (10, 10).
  EdgePoint first = at(10, 0);
  EdgePoint corner = at(10, 12);
  EdgePoint last = at(20, 10);
  EdgePoint* points[3] = {&first, &corner, &last};
  FixAngleZone(points, image.get(), 4);

  EXPECT_EQ(corner.x, 10);
  EXPECT_EQ(corner.y, 10);
  // Leg ends (10, 6) and (14, 10): the line y = x - 4 and everything below it, towards the corner.
  std::set<std::pair<int, int>> expected;
  for (int x = 10; x <= 14; ++x) {
    for (int y = x - 4; y <= 10; ++y) {
      expected.insert({x, y});
    }
  }
  EXPECT_EQ(selectedPixels(*image), expected);
}

TEST(FixAngleZoneTest, ShortLegsKeepTheirEndsAndSelectedPixelsKeepTheirAlpha) {
  auto image = image::testing::makeSelection(10, 10, [](int x, int y) { return x == 1 && y == 3; });
  image->pixel(2, 3)[3] = 200;  // selected already: stays as it is
  EdgePoint first = at(1, 1);
  EdgePoint corner = at(1, 3);
  EdgePoint last = at(5, 3);  // legs 2 and 4: not both longer than 3
  EdgePoint* points[3] = {&first, &corner, &last};
  FixAngleZone(points, image.get(), 3);

  // Line from (1, 1) to (5, 3): rows round(1 + (x - 1) / 2); the corner lies below it.
  std::set<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {4, 3}, {5, 3}};
  expected.erase({2, 3});
  EXPECT_EQ(selectedPixels(*image), expected);
  EXPECT_EQ(image->pixel(2, 3)[3], 200);
}

}  // namespace
}  // namespace image_algorithm
