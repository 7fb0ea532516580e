// The pictures the image manager makes from a photo file's bytes: the camera's embedded thumbnail
// and the photo decoded no larger than it is shown.
#pragma once

#include "platform/ImageManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

struct FittedPictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const FittedPictureSize&) const = default;
};

// The sides a picture shown at width x height gets for the target under the mode: scaled to fit
// inside it (or to cover it), never larger than the picture, at least one pixel. The maximum size
// keeps the picture's own sides.
FittedPictureSize fittedPictureSize(int width, int height, ImageTargetSize target, ImageContentMode mode);

// What the decoder is asked for a photo of that header: at least the fitted size in stored pixels
// (a JPEG then decodes at the smallest reduction that covers it, never whole for a small view).
DecodeBounds fittedDecodeBounds(const ImageHeader& header, ImageTargetSize target, ImageContentMode mode);

// The bytes fittedPicture holds at most while it decodes the photo (its encoded bytes not
// counted): a JPEG's reduced decode and coefficients, a PNG's rows (and an interlaced one's grid of
// the passes read), or the whole picture where the format stores it so (a TIFF strip), with the
// fitted picture.
uint64_t fittedDecodeBytes(const uint8_t* data, size_t size, const ImageHeader& header, ImageTargetSize target,
                           ImageContentMode mode);

// The thumbnail the camera stored in the EXIF block of JPEG bytes, turned as the photo is; null
// for other formats, and when there is none or it cannot be decoded.
std::shared_ptr<const PlatformImage> embeddedExifThumbnail(const uint8_t* data, size_t size);

// The photo fitted to the target, upright by its orientation. A JPEG is decoded at the smallest of
// libjpeg's reductions that still covers the fitted size, so a large photo is never decoded whole
// for a small view; PNG and TIFF are decoded a row at a time and shrunk as they come. Null (logged)
// when the bytes cannot be decoded.
std::shared_ptr<const PlatformImage> fittedPicture(const uint8_t* data, size_t size, ImageTargetSize target,
                                                   ImageContentMode mode);

}  // namespace platform
