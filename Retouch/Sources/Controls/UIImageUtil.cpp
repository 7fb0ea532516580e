// Raw bitmaps read from and made into images, and the colour multiply, with cairo.
#include "Retouch/Sources/Controls/UIImageUtil.h"

#include "platform/ui/CairoDrawing.h"
#include "platform/ui/ImageContext.h"

#include <cairo.h>

#include <cstdlib>

uint8_t* UIImageUtil::readBitmapFromUiImage(const ui::Image* image, int* width, int* height) {
  if (!image) return nullptr;
  const int pixelWidth = image->pixelWidth();
  const int pixelHeight = image->pixelHeight();
  // RGBA at 4 bytes per pixel, sized in pixels rather than points.
  const size_t bytes = static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight) * 4;
  // The caller owns this buffer and must release it with free().
  auto* bitmap = static_cast<uint8_t*>(std::malloc(bytes));
  if (!bitmap) return nullptr;
  // The row stride is pixelWidth × 4, so the rows are tightly packed.
  image->picture()->copyRGBA(bitmap, pixelWidth * 4);
  // The out-parameters are optional, and they are written only on success.
  if (width) *width = pixelWidth;
  if (height) *height = pixelHeight;
  return bitmap;
}

ui::ImagePtr UIImageUtil::blendImage(const ui::Image& image, const ui::Color& color) {
  const ui::Size size = image.size();
  const auto context = ui::ImageContext::create(size, 1);
  if (!context) return nullptr;
  cairo_t* cr = context->cairo();
  // SOURCE replaces the context's contents outright, so the colour fills the canvas whatever was
  // there before.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  ui::setSourceColor(cr, color);
  cairo_paint(cr);
  // MULTIPLY then darkens each pixel by the image. A white pixel leaves the colour unchanged, a
  // black one gives black, and transparent areas keep the plain colour.
  cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
  image.drawInRect(cr, {{0, 0}, size});
  // The image is made at scale 1 and the image's point size, so one pixel is one point.
  return context->image();
}

ui::ImagePtr UIImageUtil::RGBAToUIImage(const uint8_t* bytes, int width, int height) {
  // The bytes are read as 4 bytes per pixel, and the image is given scale 1.
  return ui::Image::imageWithPicture(platform::PlatformImage::fromPixels(bytes, width, height, 4), 1);
}
