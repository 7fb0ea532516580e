// TIFF reading of the platform image through libtiff's RGBA interface, from bytes in memory, and a
// file's header.
#include <cairo.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>

#include "platform/PlatformImageCodecs.h"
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
