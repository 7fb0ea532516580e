// Decoding photo bytes for the image manager: the EXIF thumbnail and the reduced decode.
#include "platform/ImageManagerPictures.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/BitmapContext.h"
#include "platform/JpegMemory.h"
#include "platform/PlatformImageCodecs.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// The EXIF block sits in the first marker segments (at most 64 KiB each, behind the JFIF one at
// most): the rest of a large file need not be scanned for it.
constexpr size_t kExifSearchBytes = 256 * 1024;
// A fitted picture is small; this only keeps a damaged or hostile header from taking memory.
constexpr int64_t kMaxDecodeBytes = int64_t{512} << 20;

// EXIF orientations 5 to 8 store the picture on its side.
bool storedSideways(int exifOrientation) { return exifOrientation >= 5 && exifOrientation <= 8; }

// The stored pixels scaled to the sides (stored, not shown), keeping the orientation.
std::shared_ptr<const PlatformImage> scaledStoredPixels(const PlatformImage& picture, int width, int height) {
  const std::unique_ptr<BitmapContext> context = BitmapContext::create(width, height);
  if (!context) return nullptr;
  context->setBlendMode(BitmapContext::BlendMode::Copy);
  context->drawImage(picture, 0, 0, width, height);
  return context->makeImage(picture.orientation());
}

}  // namespace

FittedPictureSize fittedPictureSize(int width, int height, ImageTargetSize target, ImageContentMode mode) {
  if (width < 1 || height < 1) return {};
  double scale = 1;
  if (target.width > 0 && target.height > 0) {
    const double across = target.width / width, down = target.height / height;
    scale = std::min(1.0, mode == ImageContentMode::AspectFit ? std::min(across, down) : std::max(across, down));
  }
  return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
}

DecodeBounds fittedDecodeBounds(const ImageHeader& header, ImageTargetSize target, ImageContentMode mode) {
  const bool sideways = storedSideways(header.exifOrientation);
  const FittedPictureSize shown = fittedPictureSize(sideways ? header.pixelHeight : header.pixelWidth,
                                                    sideways ? header.pixelWidth : header.pixelHeight, target, mode);
  return {sideways ? shown.height : shown.width, sideways ? shown.width : shown.height, kMaxDecodeBytes};
}

uint64_t fittedDecodeBytes(const uint8_t* data, size_t size, const ImageHeader& header, ImageTargetSize target,
                           ImageContentMode mode) {
  const DecodeBounds bounds = fittedDecodeBounds(header, target, mode);
  const uint64_t fitted = uint64_t(bounds.minWidth) * uint64_t(bounds.minHeight) * 4;
  const uint64_t whole = uint64_t(header.pixelWidth) * uint64_t(header.pixelHeight) * 4;
  switch (encodedFormat(data, size)) {
    case EncodedFormat::Jpeg:
      // libjpeg's reduction keeps at most twice the fitted sides, and it is scaled from there.
      return 5 * fitted + static_cast<uint64_t>(KJpegLibraryWorkingBytes + jpegCoefficientBytes(data, size));
    case EncodedFormat::Png: {
      // IHDR's last byte but two: the interlace method.
      const bool interlaced = size > 28 && data[28] != 0;
      return pngScaledDecodeBytes(header.pixelWidth, header.pixelHeight, interlaced, bounds.minWidth,
                                  bounds.minHeight) +
             fitted;
    }
    case EncodedFormat::Tiff: return whole + fitted;
    case EncodedFormat::Unknown: return 0;
  }
  return 0;
}

std::shared_ptr<const PlatformImage> embeddedExifThumbnail(const uint8_t* data, size_t size) {
  // Cameras embed thumbnails in JPEG files; other formats are not searched.
  if (encodedFormat(data, size) != EncodedFormat::Jpeg) return nullptr;
  ExifData* exif = exif_data_new_from_data(data, static_cast<unsigned int>(std::min(size, kExifSearchBytes)));
  if (!exif) return nullptr;
  std::shared_ptr<PlatformImage> thumbnail;
  if (exif->data && exif->size > 0) thumbnail = PlatformImage::fromEncodedData(exif->data, exif->size);
  exif_data_unref(exif);
  if (!thumbnail) return nullptr;
  // The thumbnail is stored as the photo is, but carries no orientation of its own.
  const ImageOrientation orientation = imageOrientationFromExif(readJpegExifOrientation(data, std::min(size, kExifSearchBytes)));
  if (orientation == thumbnail->orientation()) return thumbnail;
  std::vector<uint8_t> rgba(size_t(thumbnail->pixelWidth()) * thumbnail->pixelHeight() * 4);
  thumbnail->copyRGBA(rgba.data(), 0);
  return PlatformImage::fromRGBA(rgba.data(), thumbnail->pixelWidth(), thumbnail->pixelHeight(), 0, orientation);
}

std::shared_ptr<const PlatformImage> fittedPicture(const uint8_t* data, size_t size, ImageTargetSize target,
                                                   ImageContentMode mode) {
  const std::optional<ImageHeader> header = PlatformImage::readHeader(data, size);
  if (!header) {
    ALGOTEST_LOG_ERROR("No picture from %zu bytes: the header cannot be read", size);
    return nullptr;
  }
  const DecodeBounds bounds = fittedDecodeBounds(*header, target, mode);
  const EncodedFormat format = encodedFormat(data, size);
  if (format == EncodedFormat::Png || format == EncodedFormat::Tiff) {
    // Shrunk as the rows come: an 11000-pixel square never takes its 460 MiB for a small view.
    return PlatformImage::fromEncodedRowsShrunk(data, size, bounds.minWidth, bounds.minHeight);
  }
  const std::shared_ptr<PlatformImage> decoded = PlatformImage::fromEncodedData(data, size, bounds);
  if (!decoded) return nullptr;
  if (decoded->pixelWidth() <= bounds.minWidth && decoded->pixelHeight() <= bounds.minHeight) return decoded;
  return scaledStoredPixels(*decoded, bounds.minWidth, bounds.minHeight);
}

}  // namespace platform
