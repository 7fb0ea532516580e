// An immutable picture with a scale (pixels per point), found by name in the bundle or drawn.
#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ui {

// Images are shared by the views that show them, so they are handed out as shared pointers to
// const. Bundle images are PNG files; a name is looked up with the device's suffixes: for a
// tablet of scale 2, "name@2x~ipad.png", "name@2x.png", then the other scales ("name~ipad.png",
// "name.png", "@3x"), largest first. A name with an extension is taken as it stands, with the
// suffixes put before the extension.
class Image {
 public:
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // The bundle image of that name; null when there is none. Looked-up images are kept and
  // shared, as the platform does.
  static std::shared_ptr<const Image> imageNamed(const std::string& name);
  // A PNG file at scale 1; null, logged, when it cannot be read.
  static std::shared_ptr<const Image> imageWithContentsOfFile(const std::string& path, double scale = 1);
  // Takes a reference on an ARGB32 cairo surface (what an image context drew).
  static std::shared_ptr<const Image> imageWithSurface(cairo_surface_t* surface, double scale);

  // The device the lookup picks suffixes for: fixed when the process starts (2 and a tablet by
  // default). Changing it forgets the looked-up images.
  static void setDeviceTraits(int scale, bool tablet);

  // Size in points.
  Size size() const;
  double scale() const { return m_scale; }
  int pixelWidth() const;
  int pixelHeight() const;
  bool isMirrored() const { return m_mirrored; }
  cairo_surface_t* surface() const { return m_surface; }

  // The same pixels drawn mirrored left to right.
  std::shared_ptr<const Image> mirrored() const;

  // Draws the image stretched into rect, at the opacity.
  void drawInRect(cairo_t* cr, const Rect& rect, double alpha = 1.0) const;

 private:
  Image(cairo_surface_t* surface, double scale, bool mirrored);

  cairo_surface_t* m_surface;
  double m_scale;
  bool m_mirrored;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace ui
