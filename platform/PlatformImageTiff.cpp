// TIFF reading of the platform image through libtiff's RGBA interface, from bytes in memory (whole, or
// a band at a time shrunk as it comes), and a file's header.
#include <cairo.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "algotest/algotest/algotest_log.h"
#include "platform/PlatformImageCodecs.h"
#include "platform/RowScaler.h"
#include "platform/TiffClientIO.h"

namespace platform {

namespace {

// The sides of the first directory of an open handle, which it closes; none when they are missing
// or out of range.
std::optional<ImageHeader> headerOfFirstDirectory(TIFF* tiff) {
  if (!tiff) return std::nullopt;
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFClose(tiff);
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
  ImageHeader header;
  header.pixelWidth = static_cast<int>(width);
  header.pixelHeight = static_cast<int>(height);
  return header;
}

}  // namespace

std::optional<ImageHeader> readTiffHeader(const uint8_t* data, size_t size) {
  tiff_io::MemorySource source{data, size, 0};
  return headerOfFirstDirectory(tiff_io::openForReading(source));
}

std::optional<ImageHeader> readTiffHeader(FILE* file) { return headerOfFirstDirectory(tiff_io::openForReading(file, "file")); }

cairo_surface_t* decodeTiff(const uint8_t* data, size_t size) {
  tiff_io::MemorySource source{data, size, 0};
  TIFF* tiff = tiff_io::openForReading(source);
  if (!tiff) return nullptr;
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  cairo_surface_t* surface = createImageSurface(static_cast<int>(std::min<uint32_t>(width, INT32_MAX)),
                                                static_cast<int>(std::min<uint32_t>(height, INT32_MAX)));
  if (!surface) {
    TIFFClose(tiff);
    return nullptr;
  }
  // ARGB32 rows are exactly width words long, so libtiff fills the surface's memory directly.
  auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  // Stopping on the first error, and counting errors the library reports without failing, keeps a
  // damaged strip from coming out as a grey band.
  const uint64_t errorsBefore = tiff_io::errorCount();
  const bool read = TIFFReadRGBAImageOriented(tiff, width, height, pixels, ORIENTATION_TOPLEFT, 1) == 1 &&
                    tiff_io::errorCount() == errorsBefore;
  TIFFClose(tiff);
  if (!read) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // libtiff packs premultiplied R, G, B, A from the low byte up; cairo wants 0xAARRGGBB.
  for (size_t i = 0, count = static_cast<size_t>(width) * height; i < count; ++i) {
    const uint32_t pixel = pixels[i];
    pixels[i] = (TIFFGetA(pixel) << 24) | (TIFFGetR(pixel) << 16) | (TIFFGetG(pixel) << 8) | TIFFGetB(pixel);
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace platform

namespace platform {

cairo_surface_t* decodeTiffScaled(const uint8_t* data, size_t size, int width, int height) {
  tiff_io::MemorySource source{data, size, 0};
  TIFF* tiff = tiff_io::openForReading(source);
  if (!tiff) return nullptr;
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
  char message[1024] = "";
  TIFFRGBAImage image;
  if (orientation != ORIENTATION_TOPLEFT || !TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&image, tiff, 1, message)) {
    TIFFClose(tiff);
    if (message[0] != '\0') {
      ALGOTEST_LOG_ERROR("TIFF: %s", message);
      return nullptr;
    }
    // Stored from another corner: the bands would come in another order.
    cairo_surface_t* whole = decodeTiff(data, size);
    if (!whole) return nullptr;
    cairo_surface_t* shrunk = RowScaler::shrink(whole, width, height);
    cairo_surface_destroy(whole);
    return shrunk;
  }
  image.req_orientation = ORIENTATION_TOPLEFT;
  const uint32_t sourceWidth = image.width, sourceHeight = image.height;
  cairo_surface_t* surface = nullptr;
  if (sourceWidth <= static_cast<uint32_t>(PlatformImage::KMaxSide) &&
      sourceHeight <= static_cast<uint32_t>(PlatformImage::KMaxSide)) {
    // A band is what libtiff decodes at once anyway: a strip, or a row of tiles.
    uint32_t band = 0;
    if (TIFFIsTiled(tiff)) TIFFGetField(tiff, TIFFTAG_TILELENGTH, &band);
    else TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &band);
    band = std::clamp<uint32_t>(band, 1, sourceHeight);
    RowScaler scaler(static_cast<int>(sourceWidth), static_cast<int>(sourceHeight), width, height);
    std::vector<uint32_t> pixels(size_t{sourceWidth} * band);
    const uint64_t errorsBefore = tiff_io::errorCount();
    bool read = scaler.ready();
    for (uint32_t row = 0; read && row < sourceHeight; row += band) {
      const uint32_t rows = std::min(band, sourceHeight - row);
      image.row_offset = static_cast<int>(row);
      image.col_offset = 0;
      read = TIFFRGBAImageGet(&image, pixels.data(), sourceWidth, rows) == 1 && tiff_io::errorCount() == errorsBefore;
      for (size_t i = 0, count = size_t{sourceWidth} * rows; read && i < count; ++i) {
        const uint32_t pixel = pixels[i];
        pixels[i] = (TIFFGetA(pixel) << 24) | (TIFFGetR(pixel) << 16) | (TIFFGetG(pixel) << 8) | TIFFGetB(pixel);
      }
      for (uint32_t r = 0; read && r < rows; ++r) scaler.addRow(&pixels[size_t{r} * sourceWidth]);
    }
    if (read) surface = scaler.finish();
  } else {
    ALGOTEST_LOG_ERROR("TIFF of %u x %u pixels refused: each side must be at most %d", sourceWidth, sourceHeight,
                       PlatformImage::KMaxSide);
  }
  TIFFRGBAImageEnd(&image);
  TIFFClose(tiff);
  return surface;
}

}  // namespace platform
