// Painting the linear gradient with cairo into the layer's backing image.
#include "platform/ui/GradientLayer.h"

#include <cairo.h>

namespace ui {

// The layer calls this function with its bounds whenever it redraws. Each setter below only stores
// the value and marks the layer for redisplay, so the next draw picks up every change made since
// the last one.
GradientLayer::GradientLayer() {
  setDrawFunction([this](cairo_t* cr, const Rect& bounds) { drawGradient(cr, bounds); });
}

void GradientLayer::setColors(std::vector<Color> colors) {
  m_colors = std::move(colors);
  setNeedsDisplay();
}

void GradientLayer::setLocations(std::vector<double> locations) {
  m_locations = std::move(locations);
  setNeedsDisplay();
}

void GradientLayer::setStartPoint(const Point& point) {
  m_startPoint = point;
  setNeedsDisplay();
}

void GradientLayer::setEndPoint(const Point& point) {
  m_endPoint = point;
  setNeedsDisplay();
}

double GradientLayer::locationOf(size_t index) const {
  // Locations are used only when there is exactly one per colour. Otherwise the colours are spread
  // evenly: with three colours, index 1 gets 1/2 = 0.5 and index 2 gets 1. A single colour gets 0.
  if (m_locations.size() == m_colors.size()) return m_locations[index];
  return m_colors.size() > 1 ? double(index) / double(m_colors.size() - 1) : 0;
}

void GradientLayer::drawGradient(cairo_t* cr, const Rect& bounds) const {
  if (m_colors.empty()) return;
  // Maps unit coordinates into the bounds. For example, (0.5, 1) in bounds at (10, 20) of size 100
  // x 40 lands at (60, 60).
  auto inBounds = [&](const Point& unit) {
    return Point{bounds.minX() + unit.x * bounds.size.width, bounds.minY() + unit.y * bounds.size.height};
  };
  const Point start = inBounds(m_startPoint), end = inBounds(m_endPoint);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
  for (size_t i = 0; i < m_colors.size(); ++i) {
    const Color& c = m_colors[i];
    cairo_pattern_add_color_stop_rgba(gradient, locationOf(i), c.red, c.green, c.blue, c.alpha);
  }
  // PAD carries the end colours on past both points. With one colour, its single stop fills the
  // whole rectangle.
  cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, gradient);
  cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.size.width, bounds.size.height);
  cairo_fill(cr);
  // cairo_set_source keeps its own reference to the pattern, so dropping ours here leaves the
  // source valid for the fill above.
  cairo_pattern_destroy(gradient);
}

}  // namespace ui
