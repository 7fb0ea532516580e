// Rectangle copies of selection images.
#include "algotest/algorithms/selection/ImageBox.h"

#include <algorithm>

#include "algotest/algotest/algotest_assert.h"

namespace image {

std::unique_ptr<CImage> copyBox(const CImage* image, int left, int top, int right, int bottom) {
  ALGOTEST_ASSERT(left >= 0 && top >= 0 && left <= right && top <= bottom && right < image->getWidth() &&
                  bottom < image->getHeight());
  // Bounds are inclusive: left 2 and right 5 give width 4.
  const int width = right - left + 1;
  auto box = std::make_unique<CImage>(width, bottom - top + 1);
  for (int y = top; y <= bottom; ++y) {
    // Each row is copied as width × 4 contiguous bytes starting at pixel(left, y), so the alpha
    // bytes come along.
    std::copy_n(image->pixel(left, y), static_cast<size_t>(width) * 4, box->pixel(0, y - top));
  }
  return box;
}

}  // namespace image
