// Matching of the 16 x 16 templates against grey patches, and their debug pictures.
#include "algotest/algorithms/WireSelectionTool/FilterMatrix16.h"

#include <algorithm>
#include <cmath>

namespace FindWires {

namespace {

using Values = std::array<float, FilterMatrix16::KCount>;

// Copies the first channel of the 16 x 16 window, rows y - 7 to y + 8 and columns x - 7 to x + 8,
// with no bounds checks.
void readPatch(const algotest::ImageIndexer<unsigned char>& image, const vect2<int>& point, Values& patch) {
  for (int i = 0; i < FilterMatrix16::KSize; ++i) {
    const int y = point.y - FilterMatrix16::KReachBefore + i;
    for (int j = 0; j < FilterMatrix16::KSize; ++j) {
      patch[i * FilterMatrix16::KSize + j] = *image(point.x - FilterMatrix16::KReachBefore + j, y);
    }
  }
}

// Writes v * 127 / r + 127 into the first three channels, r the largest magnitude of the picture.
void drawPicture(algotest::ImageIndexer<unsigned char>& out, const Values& values, int firstRow) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  // Scaling by the largest magnitude keeps the levels within 0..254; with largest 2, a value of 1
  // gives 63.5 + 127, stored as 190.
  const float largest = std::max(std::fabs(*low), std::fabs(*high));
  // An all-zero picture (a flat patch) is drawn as zero.
  const float range = largest > 0.0f ? largest : 1.0f;
  for (int i = 0; i < FilterMatrix16::KSize; ++i) {
    for (int j = 0; j < FilterMatrix16::KSize; ++j) {
      const float value = values[i * FilterMatrix16::KSize + j];
      const unsigned char level = static_cast<unsigned char>(static_cast<int>(value * 127.0f / range + 127.0f));
      unsigned char* pixel = out(j, firstRow + i);
      pixel[0] = pixel[1] = pixel[2] = level;
    }
  }
}

}  // namespace

void normaliseFilterValues(Values& values) {
  float sum = 0.0f;
  float squares = 0.0f;
  for (float v : values) {
    sum += v;
    squares += v * v;
  }
  // squares - N * mean * mean equals the sum of squared deviations; the max with 0 stops rounding
  // from making it negative, and the negated test also lifts a NaN norm to the floor. A flat input
  // comes out all zero.
  const float mean = sum / static_cast<float>(FilterMatrix16::KCount);
  float norm = std::sqrt(std::max(0.0f, squares - static_cast<float>(FilterMatrix16::KCount) * mean * mean));
  if (!(norm > 0.001f)) norm = 0.001f;
  for (float& v : values) v = (v - mean) / norm;
}

FilterMatrix16::PatchSums FilterMatrix16::correlate(const algotest::ImageIndexer<unsigned char>& image,
                                                    const vect2<int>& point) const {
  alignas(16) Values patch;
  readPatch(image, point, patch);
  // Four independent lanes, added only at the end, so the loop vectorises.
  float dot[4] = {0, 0, 0, 0};
  float sum[4] = {0, 0, 0, 0};
  float squares[4] = {0, 0, 0, 0};
  for (int e = 0; e < KCount; e += 4) {
    for (int lane = 0; lane < 4; ++lane) {
      const float p = patch[e + lane];
      dot[lane] += p * m_coefficients[e + lane];
      sum[lane] += p;
      squares[lane] += p * p;
    }
  }
  return {(dot[0] + dot[1]) + (dot[2] + dot[3]), (sum[0] + sum[1]) + (sum[2] + sum[3]),
          (squares[0] + squares[1]) + (squares[2] + squares[3])};
}

float FilterMatrix16::divisor(const PatchSums& sums, float noise) {
  // 0.00390625 is 1 / 256 = 1 / KCount, so this is the patch mean and the next line the patch's
  // deviation norm; with noise 0.5 the floor is 32, so a patch of deviation 10 is divided by 32.
  const float mean = sums.sum * 0.00390625f;
  const float deviation = std::sqrt(std::max(0.0f, sums.squares - static_cast<float>(KCount) * mean * mean));
  const float floor = 64.0f * noise;
  return deviation <= floor ? floor : deviation;
}

float FilterMatrix16::getResponse(const algotest::ImageIndexer<unsigned char>& image, const vect2<int>& point,
                                  float noise) const {
  const PatchSums sums = correlate(image, point);
  // The coefficients have zero mean, so the dot product equals the correlation with the mean-free
  // patch; divided by the patch's deviation norm it is at most 1 in size, and the min catches
  // rounding above that.
  return std::min(std::fabs(sums.dot / divisor(sums, noise)), 1.0f);
}

float FilterMatrix16::dumpResponse(algotest::ImageIndexer<unsigned char>& out,
                                   const algotest::ImageIndexer<unsigned char>& image, const vect2<int>& point,
                                   float noise) const {
  const PatchSums sums = correlate(image, point);
  Values patch;
  // The patch is read a second time and normalised like the coefficients, only for the picture;
  // row 16 of out is left as it was.
  readPatch(image, point, patch);
  normaliseFilterValues(patch);
  drawPicture(out, m_coefficients, 0);
  drawPicture(out, patch, KSize + 1);
  return sums.dot / divisor(sums, noise);
}

bool FilterMatrix16::fitsIndexer(const algotest::ImageIndexer<unsigned char>& image, const vect2<int>& point) {
  const int border = image.getBorder();
  // The window spans x - 7 to x + 8; with border 0 and width 100, x must lie in 7..91.
  return point.x - KReachBefore >= -border && point.x + KReachAfter < image.getWidth() + border &&
         point.y - KReachBefore >= -border && point.y + KReachAfter < image.getHeight() + border;
}

}  // namespace FindWires
