// Rounded-rectangle paths and colour sources for cairo.
#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace ui {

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
