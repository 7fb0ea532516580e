// Conversions between images and raw RGBA bitmaps, and an image tinted with a colour.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <cstdint>

// Bitmaps here are 4 bytes a pixel, red, green, blue, alpha, rows of width x 4 bytes without
// padding, top row first.
class UIImageUtil {
 public:
  // The image's stored pixels with premultiplied alpha, in a block of pixel width x height x 4 bytes
  // the caller releases with free(). The sides go through the pointers that are not null. Null
  // for a null image, the sides then untouched.
  static uint8_t* readBitmapFromUiImage(const ui::Image* image, int* width, int* height);

  // The image, one pixel a point, multiplied over the colour: white parts take the colour, black
  // stays black. Null when the image has no area.
  static ui::ImagePtr blendImage(const ui::Image& image, const ui::Color& color);

  // An image of the caller's unpremultiplied bytes at scale 1. The bytes are copied, since the
  // pictures keep premultiplied pixels, so the caller may free them at once. Null for a side below
  // 1 or above the largest a picture may have.
  static ui::ImagePtr RGBAToUIImage(const uint8_t* bytes, int width, int height);
};
