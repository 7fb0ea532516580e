// Block reduction: edge blocks, truncating means, minimum alpha, early termination.
#include "algotest/algotest/downscaleImage.h"

#include <gtest/gtest.h>

#include <array>

namespace algotest {
namespace {

using Pixel = std::array<int, 4>;

// 5 x 3 RGBA: R = 10x + 50y, G = 255 - R, B = x, alpha 200 except a transparent pixel at (3, 0).
ref_ptr<PlainImage<unsigned char>> makeFiveByThree() {
  // 5 x 3 with 4 channels; red peaks at 10 * 4 + 50 * 2 = 140, so every value fits in a byte.
  ref_ptr<PlainImage<unsigned char>> image(new PlainImage<unsigned char>(5, 3, 4));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      unsigned char* pixel = image->getRowPointer(y) + 4 * x;
      const int red = 10 * x + 50 * y;
      pixel[0] = static_cast<unsigned char>(red);
      pixel[1] = static_cast<unsigned char>(255 - red);
      pixel[2] = static_cast<unsigned char>(x);
      // The only transparent pixel lies inside block (1, 0) at factor 2.
      pixel[3] = (x == 3 && y == 0) ? 0 : 200;
    }
  }
  return image;
}

// Returns channels as ints so that comparisons and failure output show numbers rather than
// characters.
Pixel pixelAt(PlainImage<unsigned char>& image, int x, int y) {
  const unsigned char* pixel = image.getRowPointer(y) + 4 * x;
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// At factor 2 a 5 x 3 source rounds up to 3 x 2 blocks, so a partial edge block still yields a
// pixel.
void expectPixels(PlainImage<unsigned char>& image, const std::array<Pixel, 6>& expected) {
  ASSERT_EQ(image.getWidth(), 3);
  ASSERT_EQ(image.getHeight(), 2);
  ASSERT_EQ(image.getNumChannels(), 4);
  // Expected pixels are in row-major order: index i is column i % 3, row i / 3.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pixelAt(image, i % 3, i / 3), expected[i]) << "pixel " << i % 3 << "," << i / 3;
}

TEST(DownscaleImageTest, AveragingUsesSmallerEdgeBlocksAndTheBlocksMinimumAlpha) {
  ref_ptr<PlainImage<unsigned char>> source = makeFiveByThree();
  // Block (0, 0) covers x 0..1 and y 0..1: red 0, 10, 50, 60 gives 30 and blue 0, 1, 0, 1 gives
  // 0.5, truncated to 0; block (2, 0) holds only x = 4, with red 40 and 90 giving 65.
  ref_ptr<PlainImage<unsigned char>> result = downscaleImage(source->getIndexer(), 2, Interpolation::Average, nullptr);
  expectPixels(*result, {{
                            {30, 225, 0, 200},   // 2 x 2 block
                            {50, 205, 2, 0},     // blue 2.5 truncates; the transparent pixel wins
                            {65, 190, 4, 200},   // right column: 1 x 2 block
                            {105, 150, 0, 200},  // bottom row: 2 x 1 block
                            {125, 130, 2, 200},
                            {140, 115, 4, 200},  // the corner pixel alone
                        }});
}

TEST(DownscaleImageTest, TopLeftModeCopiesEachBlocksFirstPixel) {
  ref_ptr<PlainImage<unsigned char>> source = makeFiveByThree();
  // Block (1, 0) takes pixel (2, 0), so its alpha is 200: the transparent pixel at (3, 0) is not
  // looked at.
  ref_ptr<PlainImage<unsigned char>> result =
      downscaleImage(source->getIndexer(), 2, Interpolation::TopLeftPixel, nullptr);
  expectPixels(*result, {{
                            {0, 255, 0, 200},
                            {20, 235, 2, 200},
                            {40, 215, 4, 200},
                            {100, 155, 0, 200},
                            {120, 135, 2, 200},
                            {140, 115, 4, 200},
                        }});
}

TEST(DownscaleImageTest, FactorOneCopiesTheImage) {
  ref_ptr<PlainImage<unsigned char>> source = makeFiveByThree();
  // Factor 1 must give a byte-for-byte copy.
  ref_ptr<PlainImage<unsigned char>> result = downscaleImage(source->getIndexer(), 1, Interpolation::Average, nullptr);
  ASSERT_EQ(result->getDataSize(), source->getDataSize());
  for (int i = 0; i < source->getDataSize(); ++i) ASSERT_EQ(result->getData()[i], source->getData()[i]) << i;
}

// Asks to stop from its n-th question on.
class StopAtQuestion : public TerminationController {
 public:
  explicit StopAtQuestion(int stopAt) : m_stop_at(stopAt) {}
  // Counts every call and answers true from the m_stop_at-th call on.
  bool shouldTerminate() override { return ++m_questions >= m_stop_at; }
  int questions() const { return m_questions; }

 private:
  int m_stop_at;
  int m_questions = 0;
};

TEST(DownscaleImageTest, StopsBeforeTheNextRowOfBlocksWhenAsked) {
  ref_ptr<PlainImage<unsigned char>> source = makeFiveByThree();
  // The first question lets block row 0 be computed; the second stops the work before block row 1.
  StopAtQuestion controller(2);
  ref_ptr<PlainImage<unsigned char>> result =
      downscaleImage(source->getIndexer(), 2, Interpolation::Average, &controller);
  // Exactly two questions means none were asked after the stop.
  EXPECT_EQ(controller.questions(), 2);
  ASSERT_EQ(result->getHeight(), 2);
  EXPECT_EQ(pixelAt(*result, 2, 0), (Pixel{65, 190, 4, 200}));
  // The row it did not compute is zero, not whatever the allocation held.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelAt(*result, x, 1), (Pixel{0, 0, 0, 0})) << x;

  StopAtQuestion never(1000);
  downscaleImage(source->getIndexer(), 2, Interpolation::TopLeftPixel, &never);
  // Two block rows give two questions, in the TopLeftPixel mode as well as in averaging.
  EXPECT_EQ(never.questions(), 2);  // once per row of blocks
}

TEST(DownscaleImageDeathTest, SourceMustBeSequentialRgba) {
  PlainImage<unsigned char> rgb(4, 4, 3);
  // An RGB source fails the channel assertion before any work.
  EXPECT_DEATH(downscaleImage(rgb.getIndexer(), 2, Interpolation::Average, nullptr),
               "Assertion failed: src.getNumChannels\\(\\)==4 && src.isScanlineSequential\\(\\)");
}

TEST(DownscaleImageDeathTest, FactorBelowOneIsRefusedBeforeDividing) {
  PlainImage<unsigned char> rgba(4, 4, 4);
  // Both zero and a negative factor hit the assertion before any division by the factor.
  for (const int factor : {0, -2}) {
    EXPECT_DEATH(downscaleImage(rgba.getIndexer(), factor, Interpolation::Average, nullptr),
                 "Assertion failed: factor >= 1")
        << "factor " << factor;
  }
}

}  // namespace
}  // namespace algotest
