// The margin rule that cuts a removal region out of the photo.
#include "algotest/algorithms/retouch/RetouchRegion.h"

#include <algorithm>

namespace retouch {

algotest::ImageRect computeRetouchRegion(int minX, int minY, int maxX, int maxY, int imageWidth, int imageHeight) {
  const int w = maxX - minX;
  const int h = maxY - minY;
  const int margin = std::max(w, h) / 600 * 30 + 110;
  const int mx = std::max(margin, w / 3);
  const int my = std::max(margin, h / 3);
  const int x0 = std::max(0, minX - mx);
  const int x1 = std::min(imageWidth, maxX + mx);
  const int y0 = std::max(0, minY - my);
  const int y1 = std::min(imageHeight, maxY + my);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace retouch
