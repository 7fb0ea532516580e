// The triangle that replaces a staircase corner.
#include "algotest/algorithms/selection/FixAngleZone.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "algotest/algorithms/selection/OutlineCorners.h"

namespace image_algorithm {

namespace {

// The point `length` pixels from `from` towards `to`.
EdgePoint pointTowards(const EdgePoint& from, const EdgePoint& to, double length) {
  // Example: from (0,0) towards (6,8) with length 5 gives (3,4); the result keeps `to`'s direction
  // code.
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double scale = length / std::hypot(dx, dy);
  // Coordinates are rounded to whole pixels.
  EdgePoint point = to;
  point.x = static_cast<int32_t>(from.x + std::lround(dx * scale));
  point.y = static_cast<int32_t>(from.y + std::lround(dy * scale));
  return point;
}

double legLengthOf(const EdgePoint& corner, const EdgePoint& end) {
  return std::hypot(end.x - corner.x, end.y - corner.y);
}

}  // namespace

void FixAngleZone(EdgePoint* corner[3], image::CImage* image, int legLength) {
  snapToAxisCorner(*corner[0], *corner[1], *corner[2]);
  const EdgePoint& apex = *corner[1];
  EdgePoint leftEnd = *corner[0];
  EdgePoint rightEnd = *corner[2];
  // Ordering the ends by x makes run non-negative, so x can be walked from left to right.
  if (leftEnd.x > rightEnd.x) {
    std::swap(leftEnd, rightEnd);
  }
  // Legs are shortened only when both are longer; otherwise the triangle spans the full legs.
  if (legLengthOf(apex, leftEnd) > legLength && legLengthOf(apex, rightEnd) > legLength) {
    leftEnd = pointTowards(apex, leftEnd, legLength);
    rightEnd = pointTowards(apex, rightEnd, legLength);
  }

  const int run = rightEnd.x - leftEnd.x;
  // Linear interpolation of the line's y at x, in doubles.
  const auto lineY = [&](double x) { return leftEnd.y + (rightEnd.y - leftEnd.y) * (x - leftEnd.x) / run; };
  // A vertical line (both ends in one column) leaves no side: its own pixels are all there is.
  int apexSide = 0;
  if (run != 0) {
    const double offset = apex.y - lineY(apex.x);
    // apexSide is -1, 0 or +1, the sign of the apex's offset from the line.
    apexSide = (offset > 0) - (offset < 0);
  }

  // The loop box is clipped to the image, so ends outside the image only shorten it.
  const int left = std::max<int>(leftEnd.x, 0);
  const int right = std::min<int>(rightEnd.x, image->getWidth() - 1);
  const int top = std::max<int>(std::min(leftEnd.y, rightEnd.y), 0);
  const int bottom = std::min<int>(std::max(leftEnd.y, rightEnd.y), image->getHeight() - 1);
  for (int x = left; x <= right; ++x) {
    // Rounds the line's y to the nearest row.
    const int onLine = run != 0 ? static_cast<int>(std::floor(lineY(x) + 0.5)) : 0;
    for (int y = top; y <= bottom; ++y) {
      const int side = run != 0 ? (y > onLine) - (y < onLine) : 0;
      // Pixels on the line or on the apex's side are kept; those on the far side are skipped.
      if (side != 0 && side != apexSide) {
        continue;
      }
      unsigned char& alpha = image->pixel(x, y)[3];
      // Pixels with alpha 230 or more are set to 128; lower alphas are kept.
      if (alpha >= image::CImage::kSelectedAlphaLimit) {
        alpha = image::CImage::kSelectedAlpha;
      }
    }
  }
}

}  // namespace image_algorithm
