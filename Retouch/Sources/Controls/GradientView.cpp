// Building and painting the brightness bar's gradient.
#include "Retouch/Sources/Controls/GradientView.h"

#include <cairo.h>

GradientView::GradientView(const ui::Rect& frame) : ui::View(frame) {
  // The layer paints through drawGradient on every redraw; before setupGradient has run, that
  // paints nothing.
  layer().setDrawFunction([this](cairo_t* cr, const ui::Rect&) { drawGradient(cr); });
}

void GradientView::setupGradient() {
  const ui::HSBColor hsb = m_theColor.toHSB();
  // Hue and saturation are kept and brightness is forced to 1: a colour at brightness 0.4 gives
  // its full-brightness form at the left stop.
  m_gradient = std::array<ui::Color, 2>{ui::Color::hsb(hsb.hue, hsb.saturation, 1.0), ui::Color::black()};
  setNeedsDisplay();
}

void GradientView::drawGradient(cairo_t* cr) const {
  if (!m_gradient) return;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, KBarWidth, KBarHeight);
  cairo_clip(cr);
  // The gradient runs along x only, over the bar's fixed 300 points rather than the view's bounds.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, KBarWidth, 0);
  for (size_t i = 0; i < m_gradient->size(); ++i) {
    const ui::Color& c = (*m_gradient)[i];
    // Each stop's offset is its index, so the first colour is at 0 (x 0) and the second at 1 (x
    // 300).
    cairo_pattern_add_color_stop_rgba(gradient, double(i), c.red, c.green, c.blue, c.alpha);
  }
  // Not extended past the ends: the bar alone is painted.
  cairo_pattern_set_extend(gradient, CAIRO_EXTEND_NONE);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);
  cairo_restore(cr);
}
