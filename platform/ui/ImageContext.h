// A bitmap to draw into with cairo, in points from the top-left corner, that yields an image.
#pragma once

#include "platform/BitmapContext.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <memory>

typedef struct _cairo cairo_t;

namespace ui {

// Transparent at first. The bitmap has size times scale pixels (rounded up); cairo's matrix maps
// points to them, y growing downwards as in views.
class ImageContext {
 public:
  // Null (logged) when the bitmap cannot be made: an empty size, a non-positive scale or a side
  // the platform image refuses.
  static std::unique_ptr<ImageContext> create(Size size, double scale);

  cairo_t* cairo() const { return m_bitmap->cairo(); }
  Size size() const { return m_size; }
  double scale() const { return m_scale; }
  // What has been drawn so far, at the context's scale; later drawing does not change it.
  ImagePtr image() const;

 private:
  ImageContext(std::unique_ptr<platform::BitmapContext> bitmap, Size size, double scale);
  std::unique_ptr<platform::BitmapContext> m_bitmap;
  Size m_size;
  double m_scale;
};

}  // namespace ui
