// Scaled copies of a picture decoded band by band, for the thumbnails of the galleries.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "algotest/algotest/ImageResizer.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageLoader.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageTiles.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"
#include "platform/PlatformImage.h"

namespace {

// Read between bands without a lock: another thread may stop a thumbnail at the next band.
std::atomic<bool> g_thumbnailLoadEnabled{true};

}  // namespace

// A plain atomic store; a thumbnail being made sees it before its next band.
void ImageLoader::enableThumbnailLoad(bool enabled) { g_thumbnailLoadEnabled = enabled; }

bool ImageLoader::isThumbnailLoadEnabled() { return g_thumbnailLoadEnabled; }

std::shared_ptr<platform::PlatformImage> ImageLoader::resizeImageWithFilename(const std::string& path,
                                                                              ImageLoaderDelegate* source,
                                                                              float factor) {
  const ImageSize size = source->prepare();
  // When the row source gives no size it is finished, and the whole file goes through the platform
  // image instead.
  if (size.isEmpty()) {
    source->finish(true);
    const auto whole = platform::PlatformImage::fromFile(path);
    return whole ? ImageProvider::scaleImage(*whole, factor) : nullptr;
  }
  const int code = ((source->getOrientation() % 4) + 4) % 4;
  const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
  // Sizes truncate: 4000 x 3000 at 0.1 gives 400 x 300; a factor above 1, one rounding a side to
  // 0, or a width beyond the tiled image's largest side is refused.
  const int outWidth = static_cast<int>(width * factor), outHeight = static_cast<int>(height * factor);
  if (outWidth < 1 || outHeight < 1 || outWidth > width || outHeight > height ||
      width > ImageSplit::KMaxTextures * image_tiles::KTileStep + 1) {
    ALGOTEST_LOG_ERROR("No thumbnail of %d x %d pixels at scale %g", width, height, factor);
    source->finish(true);
    return nullptr;
  }
  ImageResizer resizer(width, height, outWidth, outHeight);
  const size_t stride = static_cast<size_t>(width) * 4, outStride = static_cast<size_t>(outWidth) * 4;
  std::vector<uint8_t> band(stride * image_tiles::KTileSide);
  std::vector<char*> rows(image_tiles::KTileSide);
  for (int i = 0; i < image_tiles::KTileSide; ++i) rows[i] = reinterpret_cast<char*>(&band[i * stride]);
  std::vector<uint8_t> thumbnail(outStride * (outHeight + 2));
  int written = 0;
  // The source is read in bands of a tile side whatever the factor, and each band is resized as it
  // arrives.
  for (int y = 0; y < height; y += image_tiles::KTileSide) {
    if (!isThumbnailLoadEnabled()) {
      source->finish(true);
      return nullptr;
    }
    const int count = std::min(image_tiles::KTileSide, height - y);
    source->loadStep(rows.data(), count);
    source->convertBuffer(reinterpret_cast<char*>(band.data()), width, count, 0);
    // A failed decode stops reading; the short count of written rows then yields no image.
    if (source->hasFailed()) break;
    written += resizer.resizeStep(band.data(), &thumbnail[written * outStride], count, 0);
  }
  source->finish(true);
  if (written < outHeight) return nullptr;
  // A half turn is done on the pixels by reversing them; quarter turns rotate the finished image,
  // -90 degrees for code 1 and 90 for code 3.
  if (code == 2) {
    auto* pixels = reinterpret_cast<uint32_t*>(thumbnail.data());
    std::reverse(pixels, pixels + static_cast<size_t>(outWidth) * outHeight);
  }
  const auto image = ImageProvider::convertBitmapRGBA8ToUIImage(thumbnail.data(), outWidth, outHeight,
                                                                platform::ImageOrientation::Up);
  if (!image || code % 2 == 0) return image;
  return UIImageProvider::rotateUIImage(*image, code == 1 ? -90.0f : 90.0f);
}
