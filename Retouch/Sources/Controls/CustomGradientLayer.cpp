// Painting the radial darkening.
#include "Retouch/Sources/Controls/CustomGradientLayer.h"

#include <algorithm>
#include <cairo.h>

CustomGradientLayer::CustomGradientLayer() {
  setDrawFunction(drawInContext);
  setNeedsDisplay();
}

void CustomGradientLayer::drawInContext(cairo_t* cr, const ui::Rect& bounds) {
  // For bounds 200 x 100 the circle is centred at (100, 50) with radius 100. Padding keeps the
  // corners beyond it at kEndAlpha.
  const double radius = std::min(bounds.size.width, bounds.size.height);
  cairo_pattern_t* gradient =
      cairo_pattern_create_radial(bounds.midX(), bounds.midY(), 0, bounds.midX(), bounds.midY(), radius);
  cairo_pattern_add_color_stop_rgba(gradient, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(gradient, 1, 0, 0, 0, kEndAlpha);
  cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  // cairo_set_source keeps its own reference, so the pattern can be released after painting.
  cairo_pattern_destroy(gradient);
}
