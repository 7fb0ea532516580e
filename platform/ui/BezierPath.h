// A path of straight and cubic segments in points, kept as data so that callers can read it back, and filled with cairo.
#pragma once

#include "platform/ui/Geometry.h"

#include <vector>

typedef struct _cairo cairo_t;

namespace ui {

// Each element's points: one for a move and a line, three for a curve (two controls, then the
// end point), none for a close.
class BezierPath {
 public:
  enum class ElementType { MoveTo, LineTo, CurveTo, Close };
  struct Element {
    ElementType type;
    std::vector<Point> points;
  };

  void moveTo(Point point) { m_elements.push_back({ElementType::MoveTo, {point}}); }
  void lineTo(Point point) { m_elements.push_back({ElementType::LineTo, {point}}); }
  void curveTo(Point end, Point control1, Point control2) {
    m_elements.push_back({ElementType::CurveTo, {control1, control2, end}});
  }
  void close() { m_elements.push_back({ElementType::Close, {}}); }

  bool isEmpty() const { return m_elements.empty(); }
  const std::vector<Element>& elements() const { return m_elements; }

  // Replaces the context's current path with this one.
  void addToContext(cairo_t* cr) const;

 private:
  std::vector<Element> m_elements;
};

}  // namespace ui
