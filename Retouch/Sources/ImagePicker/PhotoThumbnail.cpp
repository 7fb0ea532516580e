// Decoding a photo and drawing it scaled and cut into a square.
#include "Retouch/Sources/ImagePicker/PhotoThumbnail.h"

#include <algorithm>

#include "platform/BitmapContext.h"

namespace photo_thumbnail {

std::shared_ptr<const platform::PlatformImage> makeThumbnail(const std::string& path, int side) {
  const std::shared_ptr<platform::PlatformImage> photo = platform::PlatformImage::fromFile(path);
  if (!photo || photo->pixelWidth() <= 0 || photo->pixelHeight() <= 0 || side <= 0) return nullptr;
  const std::unique_ptr<platform::BitmapContext> square = platform::BitmapContext::create(side, side);
  if (!square) return nullptr;
  const double scale = std::max(static_cast<double>(side) / photo->pixelWidth(), static_cast<double>(side) / photo->pixelHeight());
  const double width = photo->pixelWidth() * scale;
  const double height = photo->pixelHeight() * scale;
  square->drawImage(*photo, (side - width) / 2, (side - height) / 2, width, height);
  return square->makeImage(platform::ImageOrientation::Up);
}

}  // namespace photo_thumbnail
