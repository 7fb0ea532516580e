// Box-filter reduction: block means, alpha, strides, streamed bands, large reductions, enlarging.
#include "algotest/algotest/ImageResizer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "algotest/sysutils/Random.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes makeNoise(int stride, int height) {
  Bytes image(static_cast<size_t>(stride) * height);
  sysutils::seedRandom(11);
  for (unsigned char& byte : image) byte = static_cast<unsigned char>(sysutils::random());
  return image;
}

// The mean of every source pixel whose column x maps to x * w / W and row y to y * h / H,
// computed destination pixel by destination pixel.
Bytes referenceResize(const Bytes& src, int stride, int W, int H, int w, int h) {
  Bytes dst(4u * w * h);
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      long sums[3] = {0, 0, 0};
      long count = 0;
      for (int y = 0; y < H; ++y) {
        if (static_cast<long>(y) * h / H != dy) continue;
        for (int x = 0; x < W; ++x) {
          if (static_cast<long>(x) * w / W != dx) continue;
          for (int c = 0; c < 3; ++c) sums[c] += src[static_cast<size_t>(y) * stride + 4 * x + c];
          ++count;
        }
      }
      unsigned char* out = &dst[4u * (dy * w + dx)];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(sums[c] / count);
      out[3] = 255;
    }
  }
  return dst;
}

// Feeds the source in bands of `band` rows and collects the destination rows written.
Bytes resizeInBands(ImageResizer& resizer, const Bytes& src, int stride, int H, int w, int h, int band) {
  Bytes dst(4u * w * h);
  int written = 0;
  for (int y = 0; y < H; y += band) {
    written += resizer.resizeStep(&src[static_cast<size_t>(y) * stride], &dst[4u * w * written], band, stride);
  }
  EXPECT_EQ(written, h);
  return dst;
}

struct SizeCase {
  int W, H, w, h;
};

void PrintTo(const SizeCase& size, std::ostream* out) {
  *out << size.W << "x" << size.H << " to " << size.w << "x" << size.h;
}

class ImageResizerSizesTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ImageResizerSizesTest, WholeAndBandedResizeAverageTheMappedBlocks) {
  const SizeCase size = GetParam();
  const int stride = 4 * size.W + 8;  // padded rows
  const Bytes src = makeNoise(stride, size.H);
  const Bytes expected = referenceResize(src, stride, size.W, size.H, size.w, size.h);

  ImageResizer resizer(size.W, size.H, size.w, size.h);
  Bytes whole(expected.size());
  EXPECT_TRUE(resizer.resize(src.data(), whole.data(), stride));
  EXPECT_EQ(whole, expected);

  for (int band : {1, 3, 16}) {
    ImageResizer streamed(size.W, size.H, size.w, size.h);
    EXPECT_EQ(resizeInBands(streamed, src, stride, size.H, size.w, size.h, band), expected) << "band " << band;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageResizerSizesTest,
                         ::testing::Values(SizeCase{7, 5, 3, 2}, SizeCase{10, 10, 10, 1}, SizeCase{9, 4, 1, 4},
                                           SizeCase{13, 11, 6, 5}, SizeCase{6, 6, 6, 6}, SizeCase{1, 1, 1, 1}));

TEST(ImageResizerTest, FourByFourToTwoByTwoAveragesBlocksWithOpaqueAlpha) {
  // Fully transparent source; pixel (x, y) has red 10 * (4y + x), green 1 and blue x + y.
  Bytes src(4 * 4 * 4, 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      unsigned char* pixel = &src[4 * (4 * y + x)];
      pixel[0] = static_cast<unsigned char>(10 * (4 * y + x));
      pixel[1] = 1;
      pixel[2] = static_cast<unsigned char>(x + y);
    }
  }
  Bytes dst(2 * 2 * 4);
  ImageResizer(4, 4, 2, 2).resize(src.data(), dst.data(), 0);
  // Top-left block: reds 0, 10, 40, 50; blues 0, 1, 1, 2 (mean 1).
  EXPECT_EQ(dst, (Bytes{25, 1, 1, 255, 45, 1, 3, 255, 105, 1, 3, 255, 125, 1, 5, 255}));
}

TEST(ImageResizerTest, EqualSizeKeepsColoursAndMakesAlphaOpaque) {
  const Bytes src = makeNoise(20, 3);
  Bytes dst(src.size());
  ImageResizer(5, 3, 5, 3).resize(src.data(), dst.data(), 0);
  for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(dst[i], i % 4 == 3 ? 255 : src[i]) << i;
}

TEST(ImageResizerTest, StepsReturnEachFinishedRowOnceAndNothingAfterTheEnd) {
  const Bytes src = makeNoise(32, 6);
  ImageResizer resizer(8, 6, 4, 4);
  Bytes dst(4 * 4 * 4);
  int total = 0;
  for (int y = 0; y < 6; ++y) {
    const int written = resizer.resizeStep(&src[32 * y], &dst[16 * total], 1, 0);
    EXPECT_TRUE(written == 0 || written == 1) << y;
    total += written;
  }
  EXPECT_EQ(total, 4);
  EXPECT_EQ(resizer.resizeStep(src.data(), dst.data(), 1, 0), 0);

  // A whole-image resize in between neither disturbs nor is disturbed by the streamed state.
  Bytes whole(dst.size());
  resizer.resize(src.data(), whole.data(), 0);
  EXPECT_EQ(whole, dst);
  EXPECT_EQ(resizer.resizeStep(src.data(), dst.data(), 6, 0), 0);
}

TEST(ImageResizerTest, BandLongerThanTheRemainingSourceStopsAtItsEnd) {
  const Bytes src = makeNoise(16, 5);
  ImageResizer resizer(4, 5, 2, 2);
  Bytes dst(2 * 2 * 4);
  EXPECT_EQ(resizer.resizeStep(src.data(), dst.data(), 4, 0), 1);
  // Only the fifth row is read, though eight are offered.
  EXPECT_EQ(resizer.resizeStep(&src[16 * 4], &dst[8], 8, 0), 1);
  EXPECT_EQ(dst, referenceResize(src, 16, 4, 5, 2, 2));
}

TEST(ImageResizerTest, WholePhotoIntoOnePixelDoesNotOverflowTheSums) {
  // 4200 x 4200 white pixels sum to more than 2^32 in every channel of the single output pixel.
  const int side = 4200;
  const Bytes whiteRow(4 * side, 255);
  ImageResizer resizer(side, side, 1, 1);
  Bytes dst(4, 0);
  int written = 0;
  for (int y = 0; y < side; ++y) written += resizer.resizeStep(whiteRow.data(), dst.data(), 1, 0);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(dst, (Bytes{255, 255, 255, 255}));
}

TEST(ImageResizerDeathTest, EnlargingStopsTheProcess) {
  EXPECT_DEATH(ImageResizer(4, 4, 5, 4), "Assertion failed");
  EXPECT_DEATH(ImageResizer(4, 4, 4, 5), "Assertion failed");
}

}  // namespace
