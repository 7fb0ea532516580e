// A path of straight and curved segments in points, as shape layers and drawing code keep them.
#pragma once

#include "platform/ui/Geometry.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace ui {

class Path {
 public:
  void moveTo(Point p);
  void lineTo(Point p);
  // A cubic Bézier segment to end through the two control points.
  void curveTo(Point control1, Point control2, Point end);
  void close();
  bool isEmpty() const { return m_elements.empty(); }

  // Replaces cairo's current path with this one.
  void addTo(cairo_t* cr) const;

  static Path line(Point from, Point to);

 private:
  enum class Kind { Move, Line, Curve, Close };
  struct Element {
    Kind kind;
    Point points[3];
  };
  std::vector<Element> m_elements;
};

}  // namespace ui
