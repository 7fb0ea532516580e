// Decoding the display-size rendition of a handed-over photo.
#include "platform/ContentEditingInput.h"

#include <algorithm>
#include <cmath>

#include "algotest/algotest/algotest_log.h"
#include "platform/BitmapContext.h"
#include "platform/OutsideFile.h"

namespace platform {
namespace {

// Any failure along the way (unreadable file, unknown header, failed decode, no bitmap context)
// gives null, and each of the first two is logged.
std::shared_ptr<PlatformImage> decodeContentEditingDisplaySize(const std::string& path) {
  const OutsideFileBytes file = readOutsideFile(path);
  if (!file.read()) {
    ALGOTEST_LOG_ERROR("No display-size rendition: %s", file.failure.c_str());
    return nullptr;
  }
  const std::vector<uint8_t>& bytes = file.bytes;
  // Only the header is read here, for the pixel size, because the target size must be known before
  // decoding so that the decode can be bounded by it.
  const std::optional<ImageHeader> header = PlatformImage::readHeader(bytes.data(), bytes.size());
  if (!header) {
    ALGOTEST_LOG_ERROR("No display-size rendition: %s is not a picture that can be read", path.c_str());
    return nullptr;
  }
  const DisplaySize size = displaySizeFor(header->pixelWidth, header->pixelHeight);
  // A JPEG decodes at the smallest eighth that still covers the rendition, so a large photo never
  // takes its full size in memory.
  DecodeBounds bounds;
  bounds.minWidth = size.width;
  bounds.minHeight = size.height;
  std::shared_ptr<PlatformImage> decoded = PlatformImage::fromEncodedData(bytes.data(), bytes.size(), bounds);
  if (!decoded) return nullptr;
  // The decode already fits when the photo is no larger than the display size, or when a bounded
  // decode lands on it exactly; otherwise it is drawn scaled into a context of the exact target
  // size, keeping the decoded orientation.
  if (decoded->pixelWidth() == size.width && decoded->pixelHeight() == size.height) return decoded;
  std::unique_ptr<BitmapContext> context = BitmapContext::create(size.width, size.height);
  if (!context) return nullptr;
  context->drawImage(*decoded, 0, 0, size.width, size.height);
  return context->makeImage(decoded->orientation());
}

}  // namespace

// The long side becomes KDisplaySizeLongSide and the other side follows the aspect ratio, rounded
// and never below 1; for a photo 3×L wide and 1 high, where L is that constant, the width becomes
// L and the height becomes lround(1/3) = 0, raised to 1.
DisplaySize displaySizeFor(int pixelWidth, int pixelHeight) {
  const int longSide = std::max(pixelWidth, pixelHeight);
  if (longSide <= ContentEditingInput::KDisplaySizeLongSide) return {pixelWidth, pixelHeight};
  const double scale = double(ContentEditingInput::KDisplaySizeLongSide) / longSide;
  return {std::max(1, int(std::lround(pixelWidth * scale))), std::max(1, int(std::lround(pixelHeight * scale)))};
}

// No file is touched here; the display-size rendition is decoded only on the first call to
// displaySizeImage.
ContentEditingInput::ContentEditingInput(std::string fullSizeImagePath, std::optional<AdjustmentData> adjustmentData,
                                         std::string renderedContentPath)
    : m_fullSizeImagePath(std::move(fullSizeImagePath)),
      m_adjustmentData(std::move(adjustmentData)),
      m_renderedContentPath(std::move(renderedContentPath)) {}

std::shared_ptr<PlatformImage> ContentEditingInput::displaySizeImage() const {
  // call_once makes the first caller decode while concurrent callers wait and then share the
  // result; a failed decode is kept as null and never retried.
  std::call_once(m_displaySizeDecoded, [this] { m_displaySizeImage = decodeContentEditingDisplaySize(m_fullSizeImagePath); });
  return m_displaySizeImage;
}

}  // namespace platform
