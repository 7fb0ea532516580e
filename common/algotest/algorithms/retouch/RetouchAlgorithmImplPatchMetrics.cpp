// Patch measures of object removal: colour distances, features, colour offsets, flatness.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "algotest/algorithms/retouch/PatchDistanceCount.h"
#include "algotest/algorithms/retouch/PatchTraits.h"
#include "algotest/algorithms/retouch/RetouchAlgorithmImpl.h"

namespace retouch {
namespace {

// The number of pixels in a patch, used as the divisor for per-channel averages.
constexpr int KPatchPixels = KPatchSide * KPatchSide;
// Patches closer than this (squared distance times the factor) are the query's own neighbourhood.
constexpr int64_t KNearestAllowedSpatial = 48;

int sqr(int v) { return v * v; }

}  // namespace

// Averages channels 0 to 2 of the 4-byte pixels over the patch whose top-left corner is (x, y).
// Integer division truncates: red sums of 4900 and 4948 both give 100.
PatchAverageColor RetouchAlgorithmImpl::getPatchAverageColor(int x, int y) const {
  int sums[3] = {0, 0, 0};
  for (int row = 0; row < KPatchSide; ++row) {
    const unsigned char* p = m_small(x, y + row);
    for (int column = 0; column < KPatchSide; ++column, p += 4) {
      sums[0] += p[0];
      sums[1] += p[1];
      sums[2] += p[2];
    }
  }
  return {sums[0] / KPatchPixels, sums[1] / KPatchPixels, sums[2] / KPatchPixels};
}

// The limit is checked only after each full row. A result above limit is therefore a partial sum,
// and callers can only use it to reject the pair.
int32_t RetouchAlgorithmImpl::getPatchSqrColorDistance(image::TPatch a, image::TPatch b, int limit) const {
  int32_t sum = 0;
  for (int row = 0; row < KPatchSide; ++row) {
    const unsigned char* pa = m_small(a.x(), a.y() + row);
    const unsigned char* pb = m_small(b.x(), b.y() + row);
    for (int column = 0; column < KPatchSide; ++column, pa += 4, pb += 4)
      sum += sqr(pa[0] - pb[0]) + sqr(pa[1] - pb[1]) + sqr(pa[2] - pb[2]);
    if (sum > limit) break;
  }
  return sum;
}

// Every call is counted, even rejected ones. Example with factor 4: an offset of (3, 1) gives a
// spatial term of 40, which is at most 48, so the pair is excluded. An offset of (4, 0) gives 64;
// with limit 1000 the colour sum then runs against a limit of 936.
int32_t RetouchAlgorithmImpl::getPatchSqrDistance(image::TPatch a, image::TPatch b, int limit) const {
  PatchDistanceCount::add();
  const int64_t dx = a.x() - b.x();
  const int64_t dy = a.y() - b.y();
  const int64_t spatial = m_factor * (dx * dx + dy * dy);
  if (spatial <= KNearestAllowedSpatial || spatial >= limit) return INT32_MAX;
  const int32_t s = static_cast<int32_t>(spatial);
  return s + getPatchSqrColorDistance(a, b, limit - s);
}

// Each pixel's three channels are shifted by its zone's colour offset before the squared
// difference is taken. An empty zone returns 0 after being counted.
int32_t RetouchAlgorithmImpl::getZoneColorDistanceWithColor(int x0, int y0, image::DColor c0, int x1, int y1,
                                                           image::DColor c1, int width, int height) const {
  PatchDistanceCount::add();
  if (width <= 0 || height <= 0) return 0;
  int32_t sum = 0;
  for (int row = 0; row < height; ++row) {
    const unsigned char* p0 = m_small(x0, y0 + row);
    const unsigned char* p1 = m_small(x1, y1 + row);
    for (int column = 0; column < width; ++column, p0 += 4, p1 += 4) {
      for (int c = 0; c < 3; ++c) sum += sqr((p0[c] + c0.c[c]) - (p1[c] + c1.c[c]));
    }
  }
  return sum;
}

// Features 0 and 1 are the patch position. For k >= 2, c = 61 * (k - 2) mod 147. Since 61 shares
// no factor with 147 = 3 * 49, features 2 to 148 visit each value once. Example: k = 3 gives c =
// 61, that is row 2, column 6, channel 1.
int32_t RetouchAlgorithmImpl::getPatchFeature(image::TPatch p, int k) const {
  if (k == 0) return p.x();
  if (k == 1) return p.y();
  // The 147 colour values of the patch, visited in a scrambled order so that consecutive features
  // (tried one after another when a tree node splits) come from different pixels.
  const int c = (61 * k - 122) % 147;
  const int inRow = c % 21;
  return m_small(p.x() + inRow / 3, p.y() + c / 21)[inRow % 3];
}

image::DColor RetouchAlgorithmImpl::getPatchColorDifference(int x0, int y0, int x1, int y1) const {
  const PatchAverageColor a = getPatchAverageColor(x0, y0);
  const PatchAverageColor b = getPatchAverageColor(x1, y1);
  const int d[3] = {a.r - b.r, a.g - b.g, a.b - b.b};
  image::DColor offset;
  // Returns an offset that moves the second patch's average toward the first. A total difference
  // below 5 gives no offset.
  if (std::abs(d[0]) + std::abs(d[1]) + std::abs(d[2]) < 5) return offset;
  // A nearly grey target gets no tint.
  const int mean = (a.r + a.g + a.b) / 3;
  if (std::abs(a.r - mean) + std::abs(a.g - mean) + std::abs(a.b - mean) < 15) return offset;
  for (int c = 0; c < 3; ++c) {
    // Example of damping: v = 36 becomes 36 - 6 = 30, and v = -30 becomes -(4 ln 11 + 20),
    // truncated to -29. The result is then clamped to the DColor range.
    int v = d[c];
    // Large differences are damped: brightening by a little less, darkening logarithmically.
    if (v >= 21) v = static_cast<int>(v - std::sqrt(static_cast<double>(v)));
    else if (v <= -21) v = static_cast<int>(-(4 * std::log(static_cast<double>(-v - 19)) + 20));
    offset.c[c] = static_cast<int8_t>(std::clamp(v, -KMaxColorOffset, KMaxColorOffset));
  }
  return offset;
}

// Compares the sum of squared deviations from the patch average against 147 times the threshold,
// so the threshold is a mean squared deviation per colour value. Example: a threshold of 10
// accepts sums up to 1470.
bool RetouchAlgorithmImpl::isPatchSolid(int x, int y, int threshold) const {
  const PatchAverageColor a = getPatchAverageColor(x, y);
  int64_t sum = 0;
  for (int row = 0; row < KPatchSide; ++row) {
    const unsigned char* p = m_small(x, y + row);
    for (int column = 0; column < KPatchSide; ++column, p += 4)
      sum += sqr(p[0] - a.r) + sqr(p[1] - a.g) + sqr(p[2] - a.b);
  }
  return 147 * static_cast<int64_t>(threshold) >= sum;
}

}  // namespace retouch
