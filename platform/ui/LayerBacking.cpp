// Drawing a layer's look and contents into its backing image with cairo.
#include "platform/ui/Layer.h"

#include "platform/BitmapContext.h"
#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// A bitmap with cairo's own top-down pixel coordinates; null (logged) when it cannot be made.
std::unique_ptr<platform::BitmapContext> topDownBitmap(int width, int height) {
  std::unique_ptr<platform::BitmapContext> bitmap = platform::BitmapContext::create(width, height);
  if (bitmap) cairo_identity_matrix(bitmap->cairo());
  return bitmap;
}

}  // namespace

double Layer::shadowInset() const {
  // Room around the bounds for the shadow's blur and offset.
  if (m_shadowOpacity <= 0 || m_shadowColor.isClear()) return 0;
  return std::ceil(m_shadowRadius * 2 + std::max(std::abs(m_shadowOffset.width), std::abs(m_shadowOffset.height)));
}

const Layer::BackingImage& Layer::backingImage(double scale) {
  if (m_needsDisplay || scale != m_backing.scale) drawBacking(scale);
  return m_backing;
}

void Layer::drawBacking(double scale) {
  m_needsDisplay = false;
  ++m_backingVersion;
  m_backing = BackingImage{};
  m_backing.scale = scale;
  const Size size = m_bounds.size;
  if (size.width <= 0 || size.height <= 0 || (!hasOwnContents() || m_contentsTexture != 0)) return;

  const bool hasShadow = m_shadowOpacity > 0 && !m_shadowColor.isClear();
  const double inset = shadowInset();
  const int width = static_cast<int>(std::ceil((size.width + 2 * inset) * scale));
  const int height = static_cast<int>(std::ceil((size.height + 2 * inset) * scale));

  // A picture that is the whole look as it is becomes the backing image itself.
  if (m_contentsPicture && m_shownBackgroundColor.isClear() && m_borderWidth <= 0 && !hasShadow) {
    std::shared_ptr<const platform::PlatformImage> picture = m_contentsPicture(m_bounds);
    if (picture && picture->pixelWidth() == width && picture->pixelHeight() == height &&
        picture->orientation() == platform::ImageOrientation::Up) {
      m_backing.picture = std::move(picture);
      return;
    }
  }

  // The look; with a shadow in a bitmap of its own, as the shadow is cast by its alpha.
  const std::unique_ptr<platform::BitmapContext> look = topDownBitmap(width, height);
  if (!look) return;
  drawLook(look->cairo(), scale, inset);
  if (!hasShadow) {
    m_backing.picture = look->makeImage(platform::ImageOrientation::Up);
    return;
  }
  const std::unique_ptr<platform::BitmapContext> result = topDownBitmap(width, height);
  if (!result) return;
  cairo_surface_t* lookSurface = cairo_get_target(look->cairo());
  cairo_t* cr = result->cairo();
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* maskContext = cairo_create(mask);
  cairo_set_source_surface(maskContext, lookSurface, m_shadowOffset.width * scale, m_shadowOffset.height * scale);
  cairo_paint(maskContext);
  cairo_destroy(maskContext);
  cairo_surface_flush(mask);
  // A shadow radius blurs like a Gaussian of half that standard deviation.
  blurAlpha(cairo_image_surface_get_data(mask), width, height, cairo_image_surface_get_stride(mask), m_shadowRadius * scale / 2);
  cairo_surface_mark_dirty(mask);
  setSourceColor(cr, m_shadowColor.withAlpha(m_shadowColor.alpha * m_shadowOpacity));
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_surface_destroy(mask);
  cairo_set_source_surface(cr, lookSurface, 0, 0);
  cairo_paint(cr);

  m_backing.inset = inset;
  m_backing.picture = result->makeImage(platform::ImageOrientation::Up);
}

void Layer::drawLook(cairo_t* cr, double scale, double inset) const {
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, inset - m_bounds.origin.x, inset - m_bounds.origin.y);
  const Rect area = m_bounds;
  cairo_save(cr);
  addRoundedRect(cr, area, m_cornerRadius);
  cairo_clip(cr);
  if (!m_shownBackgroundColor.isClear()) {
    setSourceColor(cr, m_shownBackgroundColor);
    cairo_paint(cr);
  }
  if (m_draw) {
    cairo_save(cr);
    if (!m_masksToBounds && m_cornerRadius > 0) cairo_reset_clip(cr);
    m_draw(cr, m_bounds);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  if (m_borderWidth > 0) {
    // Inside the bounds, as the platform draws it.
    addRoundedRect(cr, area.insetBy(m_borderWidth / 2, m_borderWidth / 2), std::max(0.0, m_cornerRadius - m_borderWidth / 2));
    cairo_set_line_width(cr, m_borderWidth);
    setSourceColor(cr, m_borderColor);
    cairo_stroke(cr);
  }
}

}  // namespace ui
