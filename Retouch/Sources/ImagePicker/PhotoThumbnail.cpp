// Decoding a photo and drawing it scaled and cut into a square.
#include "Retouch/Sources/ImagePicker/PhotoThumbnail.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "algotest/algotest/algotest_log.h"
#include "platform/BitmapContext.h"

namespace photo_thumbnail {

std::shared_ptr<const platform::PlatformImage> makeThumbnail(const std::string& path, int side) {
  if (side <= 0) return nullptr;
  const std::shared_ptr<platform::PlatformImage> photo = platform::PlatformImage::fromFile(path);
  // A decode with a zero side counts as undecodable, which also keeps the ratios below from
  // dividing by zero.
  if (!photo || photo->pixelWidth() <= 0 || photo->pixelHeight() <= 0) {
    ALGOTEST_LOG_ERROR("No thumbnail of %s: the file cannot be decoded", path.c_str());
    return brokenFilePlaceholder(side);
  }
  const std::unique_ptr<platform::BitmapContext> square = platform::BitmapContext::create(side, side);
  // A bitmap that cannot be made gives null, not the placeholder.
  if (!square) return nullptr;
  // The larger of the two ratios makes the photo cover the square: the short side fills it and the
  // long side overflows, and the centred origin cuts equal parts off both ends. For example, a
  // 400x300 photo at side 100 gets max(0.25, 0.333) = 0.333 and is drawn 133.3x100 at x = -16.7.
  const double scale = std::max(static_cast<double>(side) / photo->pixelWidth(), static_cast<double>(side) / photo->pixelHeight());
  const double width = photo->pixelWidth() * scale;
  const double height = photo->pixelHeight() * scale;
  square->drawImage(*photo, (side - width) / 2, (side - height) / 2, width, height);
  return square->makeImage(platform::ImageOrientation::Up);
}

std::shared_ptr<const platform::PlatformImage> brokenFilePlaceholder(int side) {
  if (side <= 0) return nullptr;
  constexpr uint8_t KCell[4] = {48, 48, 52, 255};
  constexpr uint8_t KCross[4] = {150, 150, 156, 255};
  // The thickness is at least 1, so small sides still draw a cross. For example, side 96 gives
  // margin 24 and thickness 4, so the cross lies inside pixels 24 to 71.
  const int margin = side / 4, thickness = std::max(1, side / 24);
  std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool inside = x >= margin && x < side - margin && y >= margin && y < side - margin;
      // The first test is the main diagonal (x == y) and the second the other one (x + y == side -
      // 1), each widened to distances below the thickness.
      const bool onCross = inside && (std::abs(x - y) < thickness || std::abs(x + y - (side - 1)) < thickness);
      std::copy_n(onCross ? KCross : KCell, 4, &rgba[(static_cast<size_t>(y) * side + x) * 4]);
    }
  }
  return platform::PlatformImage::fromRGBA(rgba.data(), side, side, 0, platform::ImageOrientation::Up);
}

}  // namespace photo_thumbnail
