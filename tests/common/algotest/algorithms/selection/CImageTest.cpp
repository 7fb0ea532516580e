// Reduction and selection queries of the RGBA selection image.
#include "algotest/algorithms/selection/CImage.h"

#include <gtest/gtest.h>

#include "SelectionImageFixtures.h"

namespace image {
namespace {

using testing::makeImage;
using testing::makeSelection;

TEST(CImage, AveragingReductionClipsBlocksAndKeepsSelectedBlocks) {
  // Red is the column, green the row; only pixel (9, 6), in the last partial block, is selected.
  const auto source = makeImage(10, 7, [](int x, int y) -> std::array<unsigned char, 4> {
    // Red is 10 * x, green 10 * y and blue a constant 7; alpha is 255 except at (9, 6).
    return {static_cast<unsigned char>(x * 10), static_cast<unsigned char>(y * 10), 7,
            static_cast<unsigned char>(x == 9 && y == 6 ? 100 : 255)};
  });
  // With false the reduction averages blocks. A 10 x 7 image in 3 x 3 blocks gives ceil(10 / 3) =
  // 4 by ceil(7 / 3) = 3.
  const auto reduced = source->resampleImage(3, false);
  ASSERT_EQ(reduced->getWidth(), 4);
  ASSERT_EQ(reduced->getHeight(), 3);
  // Block (0, 0): columns 0..2, rows 0..2.
  EXPECT_EQ(reduced->pixel(0, 0)[0], 10);
  EXPECT_EQ(reduced->pixel(0, 0)[1], 10);
  EXPECT_EQ(reduced->pixel(0, 0)[2], 7);
  EXPECT_EQ(reduced->pixel(0, 0)[3], 255);
  // The last column of blocks holds source column 9 alone; the last row of blocks row 6 alone.
  EXPECT_EQ(reduced->pixel(3, 0)[0], 90);
  EXPECT_EQ(reduced->pixel(2, 2)[1], 60);
  // The smallest alpha wins, so the block with the one selected pixel stays selected.
  EXPECT_EQ(reduced->pixel(3, 2)[3], 100);
  // Block (2, 2) holds only columns 6..8 of row 6, all at 255.
  EXPECT_EQ(reduced->pixel(2, 2)[3], 255);
}

TEST(CImage, AveragingTruncatesAndNearestTakesTheBlocksFirstPixel) {
  const auto source = makeImage(2, 2, [](int x, int y) -> std::array<unsigned char, 4> {
    // Red is x + y, green 10 * x, and alpha 200 + x + y.
    return {static_cast<unsigned char>(x + y), static_cast<unsigned char>(10 * x), 0, static_cast<unsigned char>(200 + x + y)};
  });
  const auto averaged = source->resampleImage(2, false);
  EXPECT_EQ(averaged->pixel(0, 0)[0], 1);  // (0 + 1 + 1 + 2) / 4
  // Green: (0 + 10 + 0 + 10) / 4 = 5.
  EXPECT_EQ(averaged->pixel(0, 0)[1], 5);
  const auto nearest = source->resampleImage(2, true);
  // A 2 x 2 image in blocks of 2 gives a single pixel.
  ASSERT_EQ(nearest->getWidth(), 1);
  // Nearest takes pixel (0, 0): red 0, alpha 200.
  EXPECT_EQ(nearest->pixel(0, 0)[0], 0);
  EXPECT_EQ(nearest->pixel(0, 0)[3], 200);
}

TEST(CImage, TransparentZone) {
  int left, top, right, bottom;
  const auto opaque = makeSelection(12, 12, [](int, int) { return false; });
  // With no qualifying pixel it returns false and leaves the bounds at their starting extremes:
  // left and top 1000000, right and bottom 0.
  EXPECT_FALSE(opaque->FindTransparentZone(left, top, right, bottom));
  EXPECT_EQ(left, 1000000);
  EXPECT_EQ(top, 1000000);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(bottom, 0);

  const auto single = makeSelection(12, 12, [](int x, int y) { return x == 5 && y == 9; });
  EXPECT_TRUE(single->FindTransparentZone(left, top, right, bottom));
  // A single selected pixel gives a box of just that pixel; right and bottom are inclusive.
  EXPECT_EQ(left, 5);
  EXPECT_EQ(top, 9);
  EXPECT_EQ(right, 5);
  EXPECT_EQ(bottom, 9);

  const auto threshold = makeImage(4, 4, [](int x, int y) -> std::array<unsigned char, 4> {
    return {0, 0, 0, static_cast<unsigned char>(x == 1 && y == 2 ? 230 : 231)};
  });
  // Alpha 230 counts toward the zone but 231 does not, so only (1, 2) qualifies.
  EXPECT_TRUE(threshold->FindTransparentZone(left, top, right, bottom));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(bottom, 2);
}

// The name becomes the gtest parameter name; the flags are the expected answers of the three
// queries.
struct RectCase {
  const char* name;
  int x, y, width, height;
  bool transparents, opaqueSafe, colored;
};

class RectQueries : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectQueries, AnswerByBoundsAndAlpha) {
  // 10 x 10, opaque except a selected pixel at (2, 2) and a pixel of alpha 0 at (7, 7).
  const auto image = makeImage(10, 10, [](int x, int y) -> std::array<unsigned char, 4> {
    return {0, 0, 0, static_cast<unsigned char>(x == 2 && y == 2 ? 128 : x == 7 && y == 7 ? 0 : 255)};
  });
  // Every case queries the same 10 x 10 image.
  const RectCase& c = GetParam();
  EXPECT_EQ(image->hasRectTransparents(c.x, c.y, c.width, c.height), c.transparents);
  EXPECT_EQ(image->isRectOpaqueSafe(c.x, c.y, c.width, c.height), c.opaqueSafe);
  EXPECT_EQ(image->isRectColored(c.x, c.y, c.width, c.height), c.colored);
}

// Rects are x, y, width, height. A rect holding the alpha-128 pixel has transparents and is not
// opaque-safe, yet is still coloured; the alpha-0 pixel also makes it uncoloured. A rect reaching
// the last column (3 + 7 = 10), a negative origin or one wholly outside is neither opaque-safe nor
// coloured. The negative-origin rect still reports transparents because it holds (2, 2).
INSTANTIATE_TEST_SUITE_P(Cases, RectQueries,
                         ::testing::Values(RectCase{"Clean", 3, 3, 3, 3, false, true, true},
                                           RectCase{"HoldsSelected", 1, 1, 3, 3, true, false, true},
                                           RectCase{"HoldsAlphaZero", 6, 6, 2, 2, true, false, false},
                                           RectCase{"TouchesRightEdge", 3, 3, 7, 1, false, false, false},
                                           RectCase{"NegativeOrigin", -1, -1, 4, 4, true, false, false},
                                           RectCase{"OutsideEntirely", 20, 20, 3, 3, false, false, false}),
                         [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

TEST(CImage, WrappedBufferIsLeftToItsOwner) {
  unsigned char pixels[2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
  {
    // With false the image wraps the caller's buffer: writes go straight into it, and the buffer
    // outlives the image.
    CImage wrapped(pixels, 2, 1, false);
    wrapped.pixel(1, 0)[0] = 50;
  }
  // Pixel (1, 0) starts at byte 4 of the 4-bytes-per-pixel RGBA buffer.
  EXPECT_EQ(pixels[4], 50);
}

}  // namespace
}  // namespace image
