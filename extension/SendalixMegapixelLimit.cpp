// The megapixel rule of the plug-in's opening.
#include "extension/SendalixMegapixelLimit.h"

#include "iOSUtils/ImageProvider/ImageMetaData.h"

namespace sendalix {

float megapixelLimitForPhysicalMemory(uint64_t bytes) {
  return bytes < KLargeMemoryBytes ? KSmallMegapixelLimit : KLargeMegapixelLimit;
}

double megapixelsOf(const platform::PropertyList& properties) {
  const float width = static_cast<float>(properties[ImageMetaDataKeys::KPixelWidth].doubleValue());
  const float height = static_cast<float>(properties[ImageMetaDataKeys::KPixelHeight].doubleValue());
  return static_cast<double>(width * height) / 1'000'000.0;
}

bool editsDisplaySize(const platform::PropertyList& properties, float megapixelLimit) {
  return megapixelsOf(properties) > megapixelLimit;
}

}  // namespace sendalix
