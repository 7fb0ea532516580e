// The megapixel rule of the plug-in's opening.
#include "extension/SendalixMegapixelLimit.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/ImageTiles.h"
#include "platform/PlatformImage.h"

namespace sendalix {

// Only amounts strictly below the threshold take the small limit. For example, 1'999'999'999 bytes
// gives 12 and exactly 2'000'000'000 gives 16.
float megapixelLimitForPhysicalMemory(uint64_t bytes) {
  return bytes < KLargeMemoryBytes ? KSmallMegapixelLimit : KLargeMegapixelLimit;
}

double megapixelsOf(const platform::PropertyList& properties) {
  const float width = static_cast<float>(properties[ImageMetaDataKeys::KPixelWidth].doubleValue());
  const float height = static_cast<float>(properties[ImageMetaDataKeys::KPixelHeight].doubleValue());
  // Example: 4000 x 3000 gives 12.0. The product is formed in float before widening, so products
  // above 2^24 may lose their low digits.
  return static_cast<double>(width * height) / 1'000'000.0;
}

bool editsDisplaySize(const platform::PropertyList& properties, float megapixelLimit) {
  // The test is strictly greater. A 12.0-megapixel photo under a limit of 12 is still edited from
  // the full-size file.
  return megapixelsOf(properties) > megapixelLimit;
}

std::optional<std::string> fullSizeRefusal(int64_t width, int64_t height, double budgetMiB) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height) + " pixels";
  // The checks run in order: sides, then the engine's tile cap, then the memory budget. The first
  // one that fails supplies the message.
  if (width > platform::PlatformImage::KMaxSide || height > platform::PlatformImage::KMaxSide)
    return "The layer is " + size + ": Sendalix edits layers of at most " +
           std::to_string(platform::PlatformImage::KMaxSide) + " pixels a side.";
  const int64_t tiles = image_tiles::gridTileCount(width, height);
  if (tiles > ImageSplit::KMaxTextures)
    return "The layer is " + size + ": too large for Sendalix to edit at its own size.";
  // Example: 100 tiles are refused under a budget of 99.5 and accepted under 100.0.
  if (static_cast<double>(tiles) > budgetMiB)
    return "The layer is " + size + ": the free memory does not hold it at its own size. Close other programs "
           "or edit a smaller layer.";
  return std::nullopt;
}

}  // namespace sendalix
