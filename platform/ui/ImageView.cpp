// Placing and drawing an image view's image.
#include "platform/ui/ImageView.h"

#include <cairo.h>

#include <algorithm>

namespace ui {

ImageView::ImageView(const Rect& frame) : View(frame) {
  // The layer uses the picture itself when pictureShownAsIs returns one, and the draw function
  // otherwise.
  setUserInteractionEnabled(false);
  layer().setDrawFunction([this](cairo_t* cr, const Rect& bounds) { draw(cr, bounds); });
  layer().setContentsPicture([this](const Rect& bounds) { return pictureShownAsIs(bounds); });
}

std::shared_ptr<const platform::PlatformImage> ImageView::pictureShownAsIs(const Rect& bounds) const {
  const ImagePtr& image = shownImage();
  // Dimming, or any placement other than the exact bounds, needs drawing. ScaleToFill always
  // matches the bounds; a 100 x 50 image under ScaleAspectFit in 100 x 50 bounds matches too.
  if (!image || m_dimmed || placement(m_contentMode, image->size(), bounds) != bounds) return nullptr;
  return image->picture();
}

// A null image gives an empty frame at the origin.
ImageView::ImageView(ImagePtr image) : ImageView(Rect{{0, 0}, image ? image->size() : Size{}}) { setImage(std::move(image)); }

void ImageView::setImage(ImagePtr image) { changeTo(m_image, std::move(image)); }
void ImageView::setHighlightedImage(ImagePtr image) { changeTo(m_highlightedImage, std::move(image)); }
void ImageView::setHighlighted(bool highlighted) { changeTo(m_highlighted, highlighted); }
void ImageView::setContentMode(ContentMode mode) { changeTo(m_contentMode, mode); }
void ImageView::setDimmed(bool dimmed) { changeTo(m_dimmed, dimmed); }

const ImagePtr& ImageView::shownImage() const {
  // The highlighted image replaces the image only while highlighted and only if it is set.
  return m_highlighted && m_highlightedImage ? m_highlightedImage : m_image;
}

// The proposed size is ignored; an image view fits its own image (not the highlighted one).
Size ImageView::sizeThatFits(const Size&) const { return m_image ? m_image->size() : Size{}; }

Rect ImageView::placement(ContentMode mode, const Size& image, const Rect& bounds) {
  switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
      return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      // A zero or negative image side would divide by zero below, so the image simply fills the
      // bounds.
      if (image.width <= 0 || image.height <= 0) return bounds;
      const double sx = bounds.size.width / image.width, sy = bounds.size.height / image.height;
      // For an image of 200 x 100 in 100 x 100 bounds, sx = 0.5 and sy = 1. Fit takes 0.5, giving
      // 100 x 50 at y = 25; fill takes 1, giving 200 x 100 at x = -50.
      const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      const Size size{image.width * s, image.height * s};
      return {bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height};
    }
    default:
      break;
  }
  // The fixed modes keep the image's size and start centred; each edge test then overrides one
  // axis. For Right with bounds 0 to 100 and an image 40 wide, x = 60.
  double x = bounds.midX() - image.width / 2, y = bounds.midY() - image.height / 2;
  if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft) x = bounds.minX();
  if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight) x = bounds.maxX() - image.width;
  if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight) y = bounds.minY();
  if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight) y = bounds.maxY() - image.height;
  return {x, y, image.width, image.height};
}

void ImageView::draw(cairo_t* cr, const Rect& bounds) const {
  const ImagePtr& image = shownImage();
  if (!image) return;
  const Rect rect = placement(m_contentMode, image->size(), bounds);
  // Content outside the bounds (aspect fill, the fixed modes) shows only when the view does not
  // clip; the layer draws it within its bounds either way.
  image->drawInRect(cr, rect);
  if (m_dimmed) {
    // Darken the image's own pixels only: a third of black through the image's alpha.
    cairo_push_group(cr);
    image->drawInRect(cr, rect);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1.0 / 3);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
  }
}

}  // namespace ui
