// Building paths and handing them to cairo.
#include "platform/ui/Path.h"

#include <cairo.h>


namespace ui {

void Path::moveTo(Point p) { m_elements.push_back({Kind::Move, {p}}); }
void Path::lineTo(Point p) { m_elements.push_back({Kind::Line, {p}}); }
void Path::curveTo(Point control1, Point control2, Point end) { m_elements.push_back({Kind::Curve, {control1, control2, end}}); }
void Path::close() { m_elements.push_back({Kind::Close, {}}); }

void Path::addTo(cairo_t* cr) const {
  // Starts a fresh path, so whatever cairo held before is dropped.
  cairo_new_path(cr);
  for (const Element& element : m_elements) {
    // Each element has three point slots: moves and lines read the first, curves read all three,
    // and closes read none.
    const Point* p = element.points;
    switch (element.kind) {
      case Kind::Move: cairo_move_to(cr, p[0].x, p[0].y); break;
      case Kind::Line: cairo_line_to(cr, p[0].x, p[0].y); break;
      case Kind::Curve: cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
      case Kind::Close: cairo_close_path(cr); break;
    }
  }
}

// A one-segment path: a move to from, then a line to to.
Path Path::line(Point from, Point to) {
  Path path;
  path.moveTo(from);
  path.lineTo(to);
  return path;
}

}  // namespace ui
