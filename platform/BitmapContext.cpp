// The bitmap context on a cairo image surface, flipped so that y grows upwards.
#include "platform/BitmapContext.h"

#include <cairo.h>

#include "algotest/algotest/algotest_log.h"
#include "platform/PlatformImageCodecs.h"

namespace platform {

// Each failure returns null, so a caller never gets a context without both a surface and the y-up
// matrix.
std::unique_ptr<BitmapContext> BitmapContext::create(int width, int height) {
  cairo_surface_t* surface = createImageSurface(width, height);
  if (!surface) return nullptr;
  cairo_t* cairo = cairo_create(surface);
  // From here on, destroying the context alone frees the surface.
  cairo_surface_destroy(surface);  // the context keeps its own reference
  // cairo_create reports failure through the context's status rather than a null pointer, so the
  // failed context must still be destroyed.
  if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) {
    ALGOTEST_LOG_ERROR("No drawing context for %d x %d pixels", width, height);
    cairo_destroy(cairo);
    return nullptr;
  }
  // Maps user y to height - y. For example, with height 100, user y 0 lands on device row 100 (the
  // bottom edge) and user y 100 on row 0 (the top).
  const cairo_matrix_t flip{1, 0, 0, -1, 0, static_cast<double>(height)};
  cairo_set_matrix(cairo, &flip);
  return std::unique_ptr<BitmapContext>(new BitmapContext(cairo, width, height));
}

BitmapContext::BitmapContext(cairo_t* cairo, int width, int height)
    : m_cairo(cairo), m_width(width), m_height(height) {}

BitmapContext::~BitmapContext() { cairo_destroy(m_cairo); }

void BitmapContext::saveState() { cairo_save(m_cairo); }
void BitmapContext::restoreState() { cairo_restore(m_cairo); }

// cairo_transform multiplies onto the current user matrix, so points pass through this transform
// first and then through the transforms set before it.
void BitmapContext::concatTransform(const AffineTransform& t) {
  const cairo_matrix_t matrix{t.a, t.b, t.c, t.d, t.tx, t.ty};
  cairo_transform(m_cairo, &matrix);
}

void BitmapContext::translate(double x, double y) { cairo_translate(m_cairo, x, y); }
void BitmapContext::rotate(double radians) { cairo_rotate(m_cairo, radians); }
void BitmapContext::scale(double sx, double sy) { cairo_scale(m_cairo, sx, sy); }

void BitmapContext::setBlendMode(BlendMode mode) {
  // SOURCE replaces the destination pixels, alpha included; every other mode draws with OVER.
  cairo_set_operator(m_cairo, mode == BlendMode::Copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
}

// A 200 x 100 image into (10, 20, 400, 50) translates to (10, 70) and scales by (2, -0.5). Pixel
// row 0 lands at y 70 and row 100 at y 20, so the picture stands upright despite the y-up matrix.
void BitmapContext::drawImage(const PlatformImage& image, double x, double y, double width, double height) {
  cairo_save(m_cairo);
  cairo_translate(m_cairo, x, y + height);
  cairo_scale(m_cairo, width / image.pixelWidth(), -height / image.pixelHeight());
  cairo_set_source_surface(m_cairo, image.surface(), 0, 0);
  // Pad keeps the edge pixels of a scaled picture from fading into transparency.
  cairo_pattern_set_extend(cairo_get_source(m_cairo), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(m_cairo), CAIRO_FILTER_GOOD);
  // The rectangle is in image pixels because the scale is already applied, so the fill covers
  // exactly the target rectangle.
  cairo_rectangle(m_cairo, 0, 0, image.pixelWidth(), image.pixelHeight());
  cairo_fill(m_cairo);
  // Undoes the translate, scale and source, so later drawing sees the caller's state unchanged.
  cairo_restore(m_cairo);
}

void BitmapContext::clear() {
  cairo_save(m_cairo);
  // CLEAR zeroes every pixel whatever the source is; save and restore keep the caller's operator.
  cairo_set_operator(m_cairo, CAIRO_OPERATOR_CLEAR);
  cairo_paint(m_cairo);
  cairo_restore(m_cairo);
}

void BitmapContext::copyRGBA(uint8_t* dst, int stride) const { copySurfaceRGBA(cairo_get_target(m_cairo), dst, stride); }

std::shared_ptr<PlatformImage> BitmapContext::makeImage(ImageOrientation orientation) const {
  // The product is taken in size_t, not int. The buffer holds exactly height rows of width * 4
  // bytes, the layout that stride 0 asks for.
  std::vector<uint8_t> rgba(static_cast<size_t>(m_width) * m_height * 4);
  copyRGBA(rgba.data(), 0);
  return PlatformImage::fromRGBA(rgba.data(), m_width, m_height, 0, orientation);
}

}  // namespace platform
