// Contrast stretch by the brightness histogram.
#include "algotest/algorithms/selection/HistogramNormalize.h"

#include <gtest/gtest.h>

#include <vector>

#include "SelectionImageFixtures.h"

namespace image {
namespace {

using testing::makeImage;

std::vector<unsigned char> bytesOf(const CImage& image) {
  return {image.getData(), image.getData() + image.getWidth() * image.getHeight() * 4};
}

// A null image and an image with a single brightness level both return false, and the flat image's
// bytes must compare equal afterwards, so refusal has to happen before anything is written.
TEST(HistogramNormalize, RefusesImagesWithOneLevel) {
  EXPECT_FALSE(HistogramNormalize(nullptr));
  // Every one of the 25 pixels is {40, 120, 200, 9}, so there is no brightness range to stretch.
  const auto flat = makeImage(5, 5, [](int, int) -> std::array<unsigned char, 4> { return {40, 120, 200, 9}; });
  const std::vector<unsigned char> before = bytesOf(*flat);
  EXPECT_FALSE(HistogramNormalize(flat.get()));
  EXPECT_EQ(bytesOf(*flat), before);
}

// The left five columns are grey 50 and the right five are grey 150, all with alpha 33, giving
// exactly two brightness levels.
TEST(HistogramNormalize, StretchesTwoGreyLevelsToTheEnds) {
  const auto twoLevels = makeImage(10, 10, [](int x, int) -> std::array<unsigned char, 4> {
    const unsigned char v = x < 5 ? 50 : 150;
    return {v, v, v, 33};
  });
  ASSERT_TRUE(HistogramNormalize(twoLevels.get()));
  // 50 maps to 0 (and below 31 turns black), 150 to 254; grey stays grey, alpha stays.
  EXPECT_EQ(twoLevels->pixel(0, 0)[0], 0);
  EXPECT_EQ(twoLevels->pixel(0, 0)[2], 0);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(twoLevels->pixel(9, 9)[c], 254);
  }
  // Alpha 33 must survive the stretch unchanged.
  EXPECT_EQ(twoLevels->pixel(9, 9)[3], 33);
}

TEST(HistogramNormalize, OnePercentTailsAreCutOff) {
  // 200 pixels: one pixel at 0 and one at 255 are within the 1 % tails (2 pixels each side), so the
  // stretch runs between 100 and 200: 100 -> 0 (black), 200 -> 254, 150 -> 127, 255 -> 255.
  const auto image = makeImage(20, 10, [](int x, int y) -> std::array<unsigned char, 4> {
    // i is the row-major index. In row 0, x = 3 gives i % 3 == 0 (100), x = 4 gives 150 and x = 5
    // gives 200, and these are the pixels checked below.
    const int i = y * 20 + x;
    const unsigned char v = i == 0 ? 0 : i == 1 ? 255 : i % 3 == 0 ? 100 : i % 3 == 1 ? 150 : 200;
    return {v, v, v, 255};
  });
  ASSERT_TRUE(HistogramNormalize(image.get()));
  EXPECT_EQ(image->pixel(1, 0)[0], 255);  // 255
  EXPECT_EQ(image->pixel(3, 0)[0], 0);    // 100
  EXPECT_EQ(image->pixel(4, 0)[0], 127);  // 150
  EXPECT_EQ(image->pixel(5, 0)[0], 254);  // 200
}

// Five dark grey pixels sit beside five {200, 100, 60} pixels. Brightening pixel 7 must keep the
// channel order red > green > blue, which shows the channels are scaled together rather than
// stretched one by one.
TEST(HistogramNormalize, KeepsTheHueOfColouredPixels) {
  const auto image = makeImage(10, 1, [](int x, int) -> std::array<unsigned char, 4> {
    return x < 5 ? std::array<unsigned char, 4>{20, 20, 20, 255} : std::array<unsigned char, 4>{200, 100, 60, 255};
  });
  ASSERT_TRUE(HistogramNormalize(image.get()));
  const unsigned char* p = image->pixel(7, 0);
  EXPECT_GT(p[0], p[1]);
  EXPECT_GT(p[1], p[2]);
}

}  // namespace
}  // namespace image
