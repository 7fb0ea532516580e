// Decoding a photo and drawing it scaled and cut into a square.
#include "Retouch/Sources/ImagePicker/PhotoThumbnail.h"

#include <algorithm>

#include "platform/PlatformImage.h"

namespace photo_thumbnail {

Surface makeThumbnail(const std::string& path, int side) {
  const std::shared_ptr<platform::PlatformImage> photo = platform::PlatformImage::fromFile(path);
  if (!photo || photo->pixelWidth() <= 0 || photo->pixelHeight() <= 0 || side <= 0) return nullptr;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side), cairo_surface_destroy);
  cairo_t* context = cairo_create(surface.get());
  const double scale = std::max(static_cast<double>(side) / photo->pixelWidth(), static_cast<double>(side) / photo->pixelHeight());
  cairo_translate(context, (side - photo->pixelWidth() * scale) / 2, (side - photo->pixelHeight() * scale) / 2);
  cairo_scale(context, scale, scale);
  cairo_set_source_surface(context, photo->surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
  cairo_paint(context);
  cairo_destroy(context);
  cairo_surface_flush(surface.get());
  return surface;
}

}  // namespace photo_thumbnail
