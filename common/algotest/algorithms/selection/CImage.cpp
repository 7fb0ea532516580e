// Reduction and selection queries of the RGBA selection image.
#include "algotest/algorithms/selection/CImage.h"

#include <algorithm>

#include "algotest/algotest/algotest_assert.h"

namespace image {

// The size is multiplied in size_t; the pixels are left uninitialised and the image owns them.
CImage::CImage(int width, int height)
    : m_data(new unsigned char[static_cast<size_t>(width) * height * 4]), m_width(width), m_height(height), m_owns(true) {}

CImage::CImage(unsigned char* data, int width, int height, bool owns)
    : m_data(data), m_width(width), m_height(height), m_owns(owns) {}

CImage::~CImage() {
  // Wrapped buffers that the image does not own are left to the caller.
  if (m_owns) {
    delete[] m_data;
  }
}

std::unique_ptr<CImage> CImage::resampleImage(int factor, bool nearest) const {
  ALGOTEST_ASSERT(factor > 0);
  // Ceiling division: a width of 1201 with factor 4 gives 301 pixels, the last block being one
  // column wide.
  const int width = (m_width + factor - 1) / factor;
  const int height = (m_height + factor - 1) / factor;
  auto result = std::make_unique<CImage>(width, height);
  for (int y = 0; y < height; ++y) {
    const int top = y * factor;
    const int bottom = std::min(top + factor, m_height);
    for (int x = 0; x < width; ++x) {
      const int left = x * factor;
      const int right = std::min(left + factor, m_width);
      unsigned char* out = result->pixel(x, y);
      if (nearest) {
        // The top-left pixel of the block is copied, alpha included.
        std::copy_n(pixel(left, top), 4, out);
        continue;
      }
      int sums[3] = {0, 0, 0};
      // Taking the minimum from 255 means one selected pixel (alpha 230 or less) keeps the whole
      // block selected.
      unsigned char alpha = 255;
      for (int sy = top; sy < bottom; ++sy) {
        for (int sx = left; sx < right; ++sx) {
          const unsigned char* in = pixel(sx, sy);
          sums[0] += in[0];
          sums[1] += in[1];
          sums[2] += in[2];
          alpha = std::min(alpha, in[3]);
        }
      }
      // Counts only the clipped block, so edge blocks average only real pixels.
      const int count = (bottom - top) * (right - left);
      for (int c = 0; c < 3; ++c) {
        // Truncating: values 10 and 11 average to 10.
        out[c] = static_cast<unsigned char>(sums[c] / count);
      }
      out[3] = alpha;
    }
  }
  return result;
}

bool CImage::FindTransparentZone(int& left, int& top, int& right, int& bottom) const {
  // The sentinels make the first selected pixel set all four bounds.
  left = 1000000;
  top = 1000000;
  right = 0;
  bottom = 0;
  bool found = false;
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      if (isSelected(x, y)) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
        found = true;
      }
    }
  }
  return found;
}

bool CImage::isRectWithin(int x, int y, int width, int height) const {
  // The bounds rule is strict: a rectangle ending on the last column or row (x + width == width)
  // fails.
  return x >= 0 && y >= 0 && x + width < m_width && y + height < m_height;
}

bool CImage::anyAlphaAtMost(int x, int y, int width, int height, uint8_t limit) const {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      if (pixel(column, row)[3] <= limit) {
        return true;
      }
    }
  }
  return false;
}

bool CImage::hasRectTransparents(int x, int y, int width, int height) const {
  // Clips to the image; a rectangle entirely outside gives false.
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + width, m_width);
  const int bottom = std::min(y + height, m_height);
  if (right <= left || bottom <= top) {
    return false;
  }
  return anyAlphaAtMost(left, top, right - left, bottom - top, kSelectedAlphaLimit);
}

bool CImage::isRectOpaqueSafe(int x, int y, int width, int height) const {
  // True only inside the bounds rule and with no selected pixel.
  return isRectWithin(x, y, width, height) && !anyAlphaAtMost(x, y, width, height, kSelectedAlphaLimit);
}

bool CImage::isRectColored(int x, int y, int width, int height) const {
  // True only inside the bounds rule and with no pixel of alpha 0.
  return isRectWithin(x, y, width, height) && !anyAlphaAtMost(x, y, width, height, 0);
}

}  // namespace image
