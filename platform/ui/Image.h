// An immutable picture with a scale (pixels per point), found by name in the bundle or drawn.
#pragma once

#include "platform/PlatformImage.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <string>

typedef struct _cairo cairo_t;

namespace ui {

// Images are shared by the views that show them, so they are handed out as shared pointers to
// const. The pixels are a platform image's stored pixels; the image's orientation (the picture's
// own, as its EXIF block gave it, unless one is named) turns and mirrors them when the image is
// measured and drawn. Bundle
// images are PNG files; a name is looked up with the device's suffixes: for a
// tablet of scale 2, "name@2x~ipad.png", "name@2x.png", then the other scales ("name~ipad.png",
// "name.png", "@3x"), largest first. A name with an extension is taken as it stands, with the
// suffixes put before the extension.
class Image {
 public:
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // The bundle image of that name; null when there is none. Looked-up images are kept and
  // shared, as the platform does.
  static std::shared_ptr<const Image> imageNamed(const std::string& name);
  // A JPEG, PNG or TIFF file at the scale; null, logged, when it cannot be read.
  static std::shared_ptr<const Image> imageWithContentsOfFile(const std::string& path, double scale = 1);
  // Shows the picture at the scale in the picture's own orientation; null for a null picture.
  static std::shared_ptr<const Image> imageWithPicture(std::shared_ptr<const platform::PlatformImage> picture, double scale);
  // The same with the orientation given in place of the picture's.
  static std::shared_ptr<const Image> imageWithPicture(std::shared_ptr<const platform::PlatformImage> picture, double scale,
                                                       platform::ImageOrientation orientation);

  // The device the lookup picks suffixes for: fixed when the process starts (2 and a tablet by
  // default). Changing it forgets the looked-up images.
  static void setDeviceTraits(int scale, bool tablet);

  // Size in points, as displayed: the stored sides exchanged for the four sideways orientations.
  Size size() const;
  double scale() const { return m_scale; }
  // The stored pixels' size.
  int pixelWidth() const { return m_picture->pixelWidth(); }
  int pixelHeight() const { return m_picture->pixelHeight(); }
  platform::ImageOrientation imageOrientation() const { return m_orientation; }
  const std::shared_ptr<const platform::PlatformImage>& picture() const { return m_picture; }

  // The same pixels, the displayed picture mirrored left to right (its orientation changed).
  std::shared_ptr<const Image> mirrored() const;

  // Draws the image, as its orientation shows it, stretched into rect, at the opacity.
  void drawInRect(cairo_t* cr, const Rect& rect, double alpha = 1.0) const;

 private:
  Image(std::shared_ptr<const platform::PlatformImage> picture, double scale, platform::ImageOrientation orientation);

  std::shared_ptr<const platform::PlatformImage> m_picture;
  double m_scale;
  platform::ImageOrientation m_orientation;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace ui
