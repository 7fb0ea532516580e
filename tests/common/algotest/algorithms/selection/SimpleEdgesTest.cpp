// Prewitt edge images.
#include "algotest/algorithms/selection/SimpleEdges.h"

#include <gtest/gtest.h>

#include "SelectionImageFixtures.h"

namespace image {
namespace {

using testing::makeImage;

// Alpha 77 differs from the 255 the edge image writes, so the tests would notice if the source
// alpha were carried over.
std::array<unsigned char, 4> grey(int value) {
  const auto v = static_cast<unsigned char>(value);
  return {v, v, v, 77};
}

// A flat image must give an edge image of the same size with all three colour channels 0 and alpha
// 255 everywhere.
TEST(SimpleEdges, FlatImageHasNoEdges) {
  const auto flat = makeImage(6, 5, [](int, int) { return grey(90); });
  const auto edges = SimpleEdges::DrawEdgeImage(flat.get(), false);
  ASSERT_NE(edges, nullptr);
  ASSERT_EQ(edges->getWidth(), 6);
  ASSERT_EQ(edges->getHeight(), 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const unsigned char* p = edges->pixel(x, y);
      EXPECT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
      EXPECT_EQ(p[3], 255);
    }
  }
}

TEST(SimpleEdges, VerticalStepGivesHalfTheColumnDifferenceAndRepeatsBorders) {
  // Columns 0..2 are 0, columns 3..5 are 100 in red only.
  const auto step = makeImage(6, 4, [](int x, int) -> std::array<unsigned char, 4> {
    return {static_cast<unsigned char>(x >= 3 ? 100 : 0), 0, 0, 255};
  });
  const auto edges = SimpleEdges::DrawEdgeImage(step.get(), false);
  // Columns 2 and 3 see the step: |0 - 300| / 2.
  const int expectedRed[6] = {0, 0, 150, 150, 0, 0};
  // Rows 0 and 3 must also read 150. That holds only if rows beyond the image repeat the border
  // row, so the three-row column sum still reaches 300.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(edges->pixel(x, y)[0], expectedRed[x]) << x << "," << y;
      EXPECT_EQ(edges->pixel(x, y)[1], 0);
    }
  }
}

TEST(SimpleEdges, StrongCornerSaturatesInsteadOfWrapping) {
  // At (2, 2) both responses are 510, so the value 510 must be stored as 255 (not 254).
  const auto corner = makeImage(5, 5, [](int x, int y) { return grey(x < 2 || y < 2 ? 255 : 0); });
  const auto edges = SimpleEdges::DrawEdgeImage(corner.get(), false);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(edges->pixel(2, 2)[c], 255);
  }
}

// The rectangle runs from columns 2..20 and rows -3..4 inclusive, which clips to columns 2..7 and
// rows 0..4. Output x is source x - 2, and the step gives 3 * 60 / 2 = 90 on columns 3 and 4,
// while source column 6 is far from the step.
TEST(SimpleEdges, RectangleIsClippedToTheImage) {
  const auto step = makeImage(8, 8, [](int x, int) { return grey(x >= 4 ? 60 : 0); });
  const auto edges = SimpleEdges::DrawEdgeImage(step.get(), 2, -3, 20, 4, false);
  ASSERT_NE(edges, nullptr);
  ASSERT_EQ(edges->getWidth(), 6);   // columns 2..7
  ASSERT_EQ(edges->getHeight(), 5);  // rows 0..4
  EXPECT_EQ(edges->pixel(1, 2)[0], 90);  // source column 3
  EXPECT_EQ(edges->pixel(2, 2)[0], 90);  // source column 4
  EXPECT_EQ(edges->pixel(4, 2)[0], 0);
}

// After clipping, both rectangles are only two columns wide (the second is also only two rows
// high, 6..7), and both must return null.
TEST(SimpleEdges, TooSmallRectangleGivesNoImage) {
  const auto image = makeImage(8, 8, [](int, int) { return grey(10); });
  EXPECT_EQ(SimpleEdges::DrawEdgeImage(image.get(), 0, 0, 1, 7, false), nullptr);
  EXPECT_EQ(SimpleEdges::DrawEdgeImage(image.get(), 6, 6, 12, 12, false), nullptr);
}

// Without normalising, this step gives 0 and 150 (as in the red-only test). Normalising stretches
// those two levels to 0 and 254.
TEST(SimpleEdges, NormalizeStretchesTheEdgeStrengths) {
  const auto step = makeImage(6, 4, [](int x, int) { return grey(x >= 3 ? 100 : 0); });
  const auto edges = SimpleEdges::DrawEdgeImage(step.get(), true);
  EXPECT_EQ(edges->pixel(2, 1)[0], 254);
  EXPECT_EQ(edges->pixel(0, 1)[0], 0);
}

}  // namespace
}  // namespace image
