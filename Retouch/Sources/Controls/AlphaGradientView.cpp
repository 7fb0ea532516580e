// Painting the colour through a grey ramp used as its mask.
#include "Retouch/Sources/Controls/AlphaGradientView.h"

#include <cairo.h>

AlphaGradientView::AlphaGradientView(const ui::Rect& frame) : ui::View(frame) {
  setUserInteractionEnabled(false);
  setBackgroundColor(ui::Color::clear());
  layer().setDrawFunction([this](cairo_t* cr, const ui::Rect& bounds) { drawGradient(cr, bounds); });
  setNeedsDisplay();
}

void AlphaGradientView::setGradientAlpha(double alpha) {
  m_alpha = float(alpha);
  setNeedsDisplay();
}

void AlphaGradientView::setColor(const ui::Color& color) {
  m_color = color;
  setNeedsDisplay();
}

void AlphaGradientView::setDirection(int direction) {
  m_direction = direction;
  setNeedsDisplay();
}

void AlphaGradientView::calculateStartAndEndPoints() {
  const double w = frame().size.width, h = frame().size.height;
  switch (m_direction) {
    case 0: m_startPoint = {0, h}, m_endPoint = {0, 0}; break;
    case 1: m_startPoint = {0, 0}, m_endPoint = {0, h}; break;
    case 2: m_startPoint = {w, 0}, m_endPoint = {0, 0}; break;
    case 3: m_startPoint = {0, 0}, m_endPoint = {w, 0}; break;
    default: break;
  }
}

void AlphaGradientView::drawGradient(cairo_t* cr, const ui::Rect& rect) {
  calculateStartAndEndPoints();
  // The grey ramp runs from black at the start to white at the end, extended past both; read as a
  // mask, black lets the colour through fully and white not at all. Its opacity is that reading.
  cairo_pattern_t* mask = cairo_pattern_create_linear(m_startPoint.x, m_startPoint.y, m_endPoint.x, m_endPoint.y);
  cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0);
  cairo_pattern_set_extend(mask, CAIRO_EXTEND_PAD);
  cairo_save(cr);
  cairo_rectangle(cr, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, m_color.red, m_color.green, m_color.blue, m_alpha);
  cairo_mask(cr, mask);
  cairo_restore(cr);
  cairo_pattern_destroy(mask);
}
