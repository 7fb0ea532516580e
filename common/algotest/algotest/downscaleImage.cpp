// Block reduction of RGBA images: one pixel per block, or the block's mean colour and minimum alpha.
#include "algotest/algotest/downscaleImage.h"

#include <algorithm>
#include <cstdint>

#include "algotest/algotest/algotest_assert.h"

namespace algotest {
namespace {

constexpr int KChannels = 4;

// Channel sums are 32-bit and the mean is truncated; alpha takes the block's minimum, so one
// transparent pixel makes the output pixel transparent.
void averageBlock(const ImageIndexer<unsigned char>& src, int left, int top, int blockWidth, int blockHeight,
                  unsigned char* out) {
  uint32_t sums[3] = {0, 0, 0};
  unsigned char minAlpha = 255;
  for (int y = top; y < top + blockHeight; ++y) {
    // src(left, y) is the block's first pixel in row y; with four interleaved channels in a
    // scanline-sequential image, stepping by KChannels walks across the block.
    const unsigned char* pixel = src(left, y);
    for (int x = 0; x < blockWidth; ++x, pixel += KChannels) {
      sums[0] += pixel[0];
      sums[1] += pixel[1];
      sums[2] += pixel[2];
      minAlpha = std::min(minAlpha, pixel[3]);
    }
  }
  // For a 3 x 2 edge block whose red values sum to 600, count is 6 and red becomes 100.
  const uint32_t count = static_cast<uint32_t>(blockWidth) * static_cast<uint32_t>(blockHeight);
  for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(sums[c] / count);
  out[3] = minAlpha;
}

}  // namespace

ref_ptr<PlainImage<unsigned char>> downscaleImage(const ImageIndexer<unsigned char>& src, int factor,
                                                  Interpolation mode, TerminationController* controller) {
  // Both the pointer stepping in averageBlock and the four-byte copy below rely on this layout.
  ALGOTEST_ASSERT(src.getNumChannels()==4 && src.isScanlineSequential());
  ALGOTEST_ASSERT(factor >= 1);
  const int width = src.getWidth();
  const int height = src.getHeight();
  // Rounding up gives partial blocks at the right and bottom edges a pixel: width 10 with factor 4
  // gives 3 columns, the last from a block 2 pixels wide.
  const int outWidth = (width + factor - 1) / factor;
  const int outHeight = (height + factor - 1) / factor;
  ref_ptr<PlainImage<unsigned char>> result(new PlainImage<unsigned char>(outWidth, outHeight, KChannels));

  for (int outY = 0; outY < outHeight; ++outY) {
    // Cancellation is checked once per output row.
    if (controller && controller->shouldTerminate()) {
      // The image is allocated uninitialised; rows left out must not hand garbage to the caller.
      std::fill(result->getRowPointer(outY), result->getRowPointer(0) + result->getDataSize(), 0);
      // The full-size image is returned, not null, with the rows from the cut onwards set to zero.
      return result;
    }
    const int top = outY * factor;
    // For height 10 and factor 4, the last output row starts at top 8 and its block is 2 pixels
    // tall.
    const int blockHeight = std::min(factor, height - top);
    unsigned char* out = result->getRowPointer(outY);
    for (int outX = 0; outX < outWidth; ++outX, out += KChannels) {
      const int left = outX * factor;
      if (mode == Interpolation::TopLeftPixel) {
        // Top-left mode copies only the block's first pixel, whatever the block's size.
        std::copy_n(src(left, top), KChannels, out);
      } else {
        averageBlock(src, left, top, std::min(factor, width - left), blockHeight, out);
      }
    }
  }
  return result;
}

}  // namespace algotest
