// An RGBA bitmap to draw platform images into, with the platform's bitmap-context conventions.
#pragma once

#include "platform/AffineTransform.h"
#include "platform/PlatformImage.h"

#include <cstdint>
#include <memory>

typedef struct _cairo cairo_t;

namespace platform {

// Premultiplied RGBA, transparent black at first. Coordinates start at the bottom-left corner
// with y growing upwards, as the contexts the drawing code was designed for, so their transforms
// carry over unchanged.
class BitmapContext {
 public:
  enum class BlendMode { Normal, Copy };

  // Null (logged) when the bitmap cannot be made: a side below 1 or above PlatformImage::KMaxSide,
  // or no memory.
  static std::unique_ptr<BitmapContext> create(int width, int height);
  ~BitmapContext();
  BitmapContext(const BitmapContext&) = delete;
  BitmapContext& operator=(const BitmapContext&) = delete;

  int width() const { return m_width; }
  int height() const { return m_height; }

  void saveState();
  void restoreState();
  // The transform is applied to what is drawn before the current one.
  void concatTransform(const AffineTransform& transform);
  void translate(double x, double y);
  void rotate(double radians);
  void scale(double sx, double sy);
  void setBlendMode(BlendMode mode);

  // The image's stored pixels (its orientation is not applied) fill the rectangle upright: the
  // picture's top row at y + height.
  void drawImage(const PlatformImage& image, double x, double y, double width, double height);
  // Every pixel becomes transparent black.
  void clear();

  // Rows top first, premultiplied RGBA; stride 0 means width * 4.
  void copyRGBA(uint8_t* dst, int stride) const;
  std::shared_ptr<PlatformImage> makeImage(ImageOrientation orientation) const;

  // The cairo context, for drawing these calls do not cover; its matrix starts with y upwards.
  cairo_t* cairo() const { return m_cairo; }

 private:
  BitmapContext(cairo_t* cairo, int width, int height);
  cairo_t* m_cairo;
  int m_width;
  int m_height;
};

}  // namespace platform
