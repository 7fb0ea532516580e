// TIFF reading of the platform image through libtiff's RGBA interface, from bytes in memory.
#include <cairo.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "algotest/algotest/algotest_log.h"
#include "platform/PlatformImageCodecs.h"

namespace platform {
namespace {

struct MemorySource {
  const uint8_t* data;
  toff_t size;
  toff_t position;
};

tsize_t readMemory(thandle_t handle, tdata_t buffer, tsize_t size) {
  auto* source = static_cast<MemorySource*>(handle);
  const toff_t left = source->position < source->size ? source->size - source->position : 0;
  const toff_t count = std::min<toff_t>(left, static_cast<toff_t>(size));
  std::memcpy(buffer, source->data + source->position, count);
  source->position += count;
  return static_cast<tsize_t>(count);
}

tsize_t refuseWrite(thandle_t, tdata_t, tsize_t) { return -1; }

toff_t seekMemory(thandle_t handle, toff_t offset, int whence) {
  auto* source = static_cast<MemorySource*>(handle);
  const toff_t base = whence == SEEK_CUR ? source->position : whence == SEEK_END ? source->size : 0;
  source->position = base + offset;
  return source->position;
}

int closeNothing(thandle_t) { return 0; }
toff_t memorySize(thandle_t handle) { return static_cast<MemorySource*>(handle)->size; }
int mapNothing(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapNothing(thandle_t, tdata_t, toff_t) {}

void logTiffError(const char* module, const char* format, va_list arguments) {
  char message[512];
  std::vsnprintf(message, sizeof message, format, arguments);
  ALGOTEST_LOG_ERROR("TIFF %s: %s", module ? module : "", message);
}

TIFF* openMemory(MemorySource& source) {
  TIFFSetErrorHandler(logTiffError);
  TIFFSetWarningHandler(nullptr);
  return TIFFClientOpen("memory", "rm", &source, readMemory, refuseWrite, seekMemory, closeNothing, memorySize,
                        mapNothing, unmapNothing);
}

}  // namespace

std::optional<ImageHeader> readTiffHeader(const uint8_t* data, size_t size) {
  MemorySource source{data, size, 0};
  TIFF* tiff = openMemory(source);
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

cairo_surface_t* decodeTiff(const uint8_t* data, size_t size) {
  MemorySource source{data, size, 0};
  TIFF* tiff = openMemory(source);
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
  const bool read = TIFFReadRGBAImageOriented(tiff, width, height, pixels, ORIENTATION_TOPLEFT, 0) == 1;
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
