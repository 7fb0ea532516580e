// Handing a path's elements to cairo.
#include "platform/ui/BezierPath.h"

#include <cairo.h>

namespace ui {

void BezierPath::addToContext(cairo_t* cr) const {
  // Clears the context's current path first, so the result holds only this path's elements.
  cairo_new_path(cr);
  for (const Element& element : m_elements) {
    switch (element.type) {
      case ElementType::MoveTo:
        cairo_move_to(cr, element.points[0].x, element.points[0].y);
        break;
      case ElementType::LineTo:
        cairo_line_to(cr, element.points[0].x, element.points[0].y);
        break;
      case ElementType::CurveTo:
        // Points are stored as control1, control2, end, the order cairo_curve_to takes; a close
        // reads no points.
        cairo_curve_to(cr, element.points[0].x, element.points[0].y, element.points[1].x, element.points[1].y,
                       element.points[2].x, element.points[2].y);
        break;
      case ElementType::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

}  // namespace ui
