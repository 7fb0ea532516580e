// The cairo image surface wrapper and path helpers.
#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {

CairoImage::CairoImage(int width, int height)
    : m_width(width),
      m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_context(cairo_create(m_surface)) {}

CairoImage::~CairoImage() {
  cairo_destroy(m_context);
  cairo_surface_destroy(m_surface);
}

std::vector<uint32_t> CairoImage::pixels() const {
  cairo_surface_flush(m_surface);
  std::vector<uint32_t> pixels(static_cast<size_t>(m_width) * m_height);
  const unsigned char* data = cairo_image_surface_get_data(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  if (!data) return pixels;
  for (int y = 0; y < m_height; ++y) std::memcpy(&pixels[static_cast<size_t>(y) * m_width], data + y * stride, m_width * 4);
  return pixels;
}

void addRoundedRect(cairo_t* cr, const Rect& rect, double radius) {
  radius = std::clamp(radius, 0.0, std::min(rect.size.width, rect.size.height) / 2);
  if (radius <= 0) {
    cairo_rectangle(cr, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
    return;
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, rect.maxX() - radius, rect.minY() + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, rect.maxX() - radius, rect.maxY() - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, rect.minX() + radius, rect.maxY() - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, rect.minX() + radius, rect.minY() + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void setSourceColor(cairo_t* cr, const Color& color) {
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

}  // namespace ui
