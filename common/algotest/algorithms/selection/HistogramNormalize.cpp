// Brightness histogram, tail levels and the luma/chroma remapping of the contrast stretch.
#include "algotest/algorithms/selection/HistogramNormalize.h"

#include <algorithm>
#include <array>

namespace image {

namespace {

int clampByte(int value) {
  return std::clamp(value, 0, 255);
}

// The darkest and brightest levels to stretch between, or false when there is only one level.
bool findStretchLevels(const std::array<int, 256>& histogram, int pixelCount, int& low, int& high) {
  // Tail is 1 % of the pixels; for 1000 pixels, low is the first level whose running count exceeds
  // 10. The loops stop at 254 and at 1, so low keeps 255 and high keeps 0 when no level passes.
  const int tail = pixelCount / 100;
  low = 255;
  for (int level = 0, count = 0; level < 255; ++level) {
    count += histogram[level];
    if (count > tail) {
      low = level;
      break;
    }
  }
  high = 0;
  for (int level = 255, count = 0; level > 0; --level) {
    count += histogram[level];
    if (count > tail) {
      high = level;
      break;
    }
  }
  // When the tails meet, for example with 99 % of pixels on one level, the darkest and brightest
  // occupied levels are used instead. An empty histogram yields low 256 and high -1, so the
  // function returns false.
  if (low == high) {
    const auto occupied = [](int count) { return count != 0; };
    low = static_cast<int>(std::find_if(histogram.begin(), histogram.end(), occupied) - histogram.begin());
    high = 255 - static_cast<int>(std::find_if(histogram.rbegin(), histogram.rend(), occupied) - histogram.rbegin());
  }
  return low < high;
}

}  // namespace

bool HistogramNormalize(CImage* image) {
  if (image == nullptr) {
    return false;
  }
  const int pixelCount = image->getWidth() * image->getHeight();
  unsigned char* pixels = image->getData();
  std::array<int, 256> histogram{};
  for (int i = 0; i < pixelCount; ++i) {
    const unsigned char* p = pixels + 4 * i;
    // The integer weights sum to 1024, so the index stays within 0..255.
    ++histogram[(306 * p[0] + 601 * p[1] + 117 * p[2]) / 1024];
  }
  int low, high;
  if (!findStretchLevels(histogram, pixelCount, low, high)) {
    return false;
  }

  std::array<int, 256> stretched;
  for (int level = 0; level < 256; ++level) {
    // Low maps to 0 and high to 254, and levels above high jump to 255; with low 20 and high 220,
    // level 120 maps to 254 × 100 / 200 = 127.
    stretched[level] = level < low ? 0 : level > high ? 255 : 254 * (level - low) / (high - low);
  }
  for (int i = 0; i < pixelCount; ++i) {
    unsigned char* p = pixels + 4 * i;
    // Floating-point luma can differ by one from the histogram's integer index.
    const int luma = clampByte(static_cast<int>(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
    const int newLuma = stretched[luma];
    if (newLuma < 31) {
      p[0] = p[1] = p[2] = 0;
      continue;
    }
    // Chroma offsets are clamped to -128..127 and then added back around the stretched luma.
    const int cr = clampByte(static_cast<int>((p[0] - luma) * 0.713 + 128)) - 128;
    const int cb = clampByte(static_cast<int>((p[2] - luma) * 0.565 + 128)) - 128;
    p[0] = static_cast<unsigned char>(clampByte(static_cast<int>(newLuma + 1.403 * cr)));
    p[1] = static_cast<unsigned char>(clampByte(static_cast<int>(newLuma - 0.344 * cb - 0.714 * cr)));
    p[2] = static_cast<unsigned char>(clampByte(static_cast<int>(newLuma + 1.77 * cb)));
  }
  return true;
}

}  // namespace image
