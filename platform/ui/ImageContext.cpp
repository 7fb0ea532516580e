// The image context over a platform bitmap, turned to the view layer's top-down points.
#include "platform/ui/ImageContext.h"

#include "algotest/algotest/algotest_log.h"

#include <cairo.h>

#include <cmath>

namespace ui {

std::unique_ptr<ImageContext> ImageContext::create(Size size, double scale) {
  // Sides round up. For example, 10.5 x 4 points at scale 2 give 21 x 8 pixels, and 10.3 at scale
  // 3 gives 30.9, which becomes 31.
  const double width = std::ceil(size.width * scale), height = std::ceil(size.height * scale);
  const double largest = platform::PlatformImage::KMaxSide;
  // Written as a negation so that NaN fails as well; a zero or negative scale makes a side below 1
  // and fails here too.
  if (!(width >= 1 && height >= 1 && width <= largest && height <= largest)) {
    ALGOTEST_LOG_ERROR("No image context of %g x %g points at scale %g: each side must be 1 to %d pixels", size.width,
                       size.height, scale, platform::PlatformImage::KMaxSide);
    return nullptr;
  }
  std::unique_ptr<platform::BitmapContext> bitmap = platform::BitmapContext::create(static_cast<int>(width), static_cast<int>(height));
  if (!bitmap) return nullptr;
  // The matrix is reset before scaling, so one point is exactly scale pixels whatever the bitmap
  // context set up.
  cairo_identity_matrix(bitmap->cairo());
  cairo_scale(bitmap->cairo(), scale, scale);
  return std::unique_ptr<ImageContext>(new ImageContext(std::move(bitmap), size, scale));
}

ImageContext::ImageContext(std::unique_ptr<platform::BitmapContext> bitmap, Size size, double scale)
    : m_bitmap(std::move(bitmap)), m_size(size), m_scale(scale) {}

ImagePtr ImageContext::image() const {
  // The bitmap already holds the pixels as displayed, so no turn is needed.
  return Image::imageWithPicture(m_bitmap->makeImage(platform::ImageOrientation::Up), m_scale);
}

}  // namespace ui
