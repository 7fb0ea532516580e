// PNG files of pixel images, through cairo.
#include "platform/ui/PixelImage.h"

#include "algotest/algotest/algotest_log.h"

#include <cairo.h>

#include <cstring>

namespace ui {

// Builds a cairo ARGB32 surface of the image's size and fills it pixel by pixel. Each pixel
// becomes one native-endian 32-bit word: alpha in the high byte, then premultiplied red, green and
// blue. The surface is then written to the path and destroyed, and the write status alone decides
// the result.
bool writePng(const PixelImage& image, const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    // Rows lie stride bytes apart, and the stride may exceed width * 4, so each row is addressed
    // from its own start rather than by one running index.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.pixel(x, y);
      // cairo keeps premultiplied alpha.
      auto premultiply = [&](uint8_t c) { return static_cast<uint32_t>((c * p[3] + 127) / 255); };
      // The premultiply lambda rounds c * alpha / 255 to nearest: red 200 at alpha 128 gives
      // (25600 + 127) / 255 = 100.
      row[x] = static_cast<uint32_t>(p[3]) << 24 | premultiply(p[0]) << 16 | premultiply(p[1]) << 8 | premultiply(p[2]);
    }
  }
  // The data was written directly, so cairo must be told the surface changed before it reads it
  // for the PNG.
  cairo_surface_mark_dirty(surface);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  // The status was already taken, so the surface can go before the result is decided.
  cairo_surface_destroy(surface);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  ALGOTEST_LOG_ERROR("Cannot write the PNG file %s: %s", path.c_str(), cairo_status_to_string(status));
  return false;
}

// On a read failure the caller gets a default image (width and height 0, no bytes). Otherwise the
// loaded surface is painted onto a fresh ARGB32 surface, so whatever format the PNG loaded as ends
// up as ARGB32 words. Those words are then turned back into straight RGBA, top row first.
PixelImage readPng(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  PixelImage image;
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    ALGOTEST_LOG_ERROR("Cannot read the PNG file %s: %s", path.c_str(), cairo_status_to_string(cairo_surface_status(surface)));
    cairo_surface_destroy(surface);
    return image;
  }
  cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                     cairo_image_surface_get_height(surface));
  cairo_t* cr = cairo_create(argb);
  cairo_set_source_surface(cr, surface, 0, 0);
  // SOURCE replaces the destination pixels instead of blending over them, so the copy keeps the
  // PNG's own alpha.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // Pending drawing must reach the pixel memory before it is read directly below.
  cairo_surface_flush(argb);
  image.width = cairo_image_surface_get_width(argb);
  image.height = cairo_image_surface_get_height(argb);
  // The byte count is computed in size_t so width * height * 4 does not overflow int.
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  const unsigned char* data = cairo_image_surface_get_data(argb);
  const int stride = cairo_image_surface_get_stride(argb);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < image.width; ++x) {
      const uint32_t word = row[x];
      const uint8_t alpha = word >> 24;
      // Undoes premultiplication with rounding; zero alpha gives 0 channels and avoids dividing by
      // zero. Example: 100 at alpha 128 gives (25500 + 64) / 128 = 199, so a write and read round
      // trip may lose a little precision.
      auto unpremultiply = [&](uint32_t c) { return static_cast<uint8_t>(alpha ? (c * 255 + alpha / 2) / alpha : 0); };
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      p[0] = unpremultiply((word >> 16) & 0xff), p[1] = unpremultiply((word >> 8) & 0xff), p[2] = unpremultiply(word & 0xff);
      p[3] = alpha;
    }
  }
  cairo_surface_destroy(argb);
  return image;
}

}  // namespace ui
