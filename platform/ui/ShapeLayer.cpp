// Drawing a shape layer's path, the stroke cut at its presented end.
#include "platform/ui/ShapeLayer.h"

#include "platform/ui/CairoDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {
namespace {

// The length of cairo's current path (curves flattened).
double currentPathLength(cairo_t* cr) {
  // cairo_copy_path_flat replaces each curve with line segments, so only move, line and close
  // elements need measuring; the copy is freed at the end.
  cairo_path_t* flat = cairo_copy_path_flat(cr);
  double length = 0;
  Point start, last;
  // Each element is a header followed by its points, and header.length counts the header too, so
  // adding it steps to the next element's header.
  for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
    const cairo_path_data_t& element = flat->data[i];
    switch (element.header.type) {
      case CAIRO_PATH_MOVE_TO:
        // A move begins a new subpath: the jump itself adds no length, and its point is kept for a
        // later close.
        start = last = {flat->data[i + 1].point.x, flat->data[i + 1].point.y};
        break;
      case CAIRO_PATH_LINE_TO: {
        const Point next{flat->data[i + 1].point.x, flat->data[i + 1].point.y};
        length += std::hypot(next.x - last.x, next.y - last.y);
        last = next;
        break;
      }
      case CAIRO_PATH_CLOSE_PATH:
        // A close adds the segment back to the subpath's start; for example, a 10 by 10 square
        // drawn as a move, three lines and a close measures 30 + 10 = 40.
        length += std::hypot(start.x - last.x, start.y - last.y);
        last = start;
        break;
      case CAIRO_PATH_CURVE_TO:  // a flat path has none
        break;
    }
  }
  cairo_path_destroy(flat);
  return length;
}

}  // namespace

ShapeLayer::ShapeLayer() {
  setDrawFunction([this](cairo_t* cr, const Rect&) { drawShape(cr); });
}

void ShapeLayer::setPath(Path path) { m_path = std::move(path), setNeedsDisplay(); }
void ShapeLayer::setStrokeColor(const Color& color) { m_strokeColor = color, setNeedsDisplay(); }
void ShapeLayer::setFillColor(const Color& color) { m_fillColor = color, setNeedsDisplay(); }
void ShapeLayer::setLineWidth(double width) { m_lineWidth = width, setNeedsDisplay(); }
void ShapeLayer::setLineCap(LineCap cap) { m_lineCap = cap, setNeedsDisplay(); }
// Out-of-range ends are pinned, so 1.5 is stored as 1 and -0.2 as 0.
void ShapeLayer::setStrokeEnd(double end) { m_strokeEnd = std::clamp(end, 0.0, 1.0), setNeedsDisplay(); }

void ShapeLayer::prepareToComposite(double now) {
  Layer::prepareToComposite(now);
  // An animation in flight overrides the model value. Drawing reads only m_shownStrokeEnd, so a
  // new model end reaches the image through this method. A redraw is asked for only when the shown
  // end differs from the one last drawn.
  const std::optional<AnimatedValue> animated = animatedValue(LayerProperty::StrokeEnd, now);
  const double shown = animated ? std::clamp(std::get<double>(*animated), 0.0, 1.0) : m_strokeEnd;
  if (shown != m_shownStrokeEnd) setNeedsDisplay();
  m_shownStrokeEnd = shown;
}

void ShapeLayer::drawShape(cairo_t* cr) const {
  // An empty path draws nothing, not even its fill.
  if (m_path.isEmpty()) return;
  m_path.addTo(cr);
  if (!m_fillColor.isClear()) {
    setSourceColor(cr, m_fillColor);
    // The path is preserved so that the stroke below uses it again.
    cairo_fill_preserve(cr);
  }
  if (m_strokeColor.isClear() || m_lineWidth <= 0 || m_shownStrokeEnd <= 0) {
    // Without a stroke, the path left by addTo or the fill is discarded so it does not leak into
    // later drawing on this context.
    cairo_new_path(cr);
    return;
  }
  // Indexed by the enum's order: Butt, Round, Square.
  static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
  cairo_set_line_cap(cr, kCaps[static_cast<int>(m_lineCap)]);
  cairo_set_line_width(cr, m_lineWidth);
  if (m_shownStrokeEnd < 1) {
    // One dash as long as the part to stroke, then a gap longer than the whole path.
    const double length = currentPathLength(cr);
    // For example, a path 200 long with an end of 0.25 gets a dash of 50 and a gap of 201. The gap
    // outlasts the rest of the path, so no second dash appears.
    const double dashes[] = {length * m_shownStrokeEnd, length + 1};
    cairo_set_dash(cr, dashes, 2, 0);
  }
  setSourceColor(cr, m_strokeColor);
  cairo_stroke(cr);
  // The dash is cleared so later drawing with this context is solid.
  cairo_set_dash(cr, nullptr, 0, 0);
}

}  // namespace ui
