// Rectangle overlap and points and rectangles through affine transforms.
#include "platform/ui/Geometry.h"

#include <algorithm>

namespace ui {

Rect Rect::intersection(const Rect& other) const {
  const double x0 = std::max(minX(), other.minX()), y0 = std::max(minY(), other.minY());
  const double x1 = std::min(maxX(), other.maxX()), y1 = std::min(maxY(), other.maxY());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Point applyTransform(const AffineTransform& t, Point p) { return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty}; }

Rect applyTransform(const AffineTransform& t, const Rect& r) {
  const Point corners[] = {applyTransform(t, r.origin), applyTransform(t, Point{r.maxX(), r.minY()}),
                           applyTransform(t, Point{r.minX(), r.maxY()}), applyTransform(t, Point{r.maxX(), r.maxY()})};
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Point& p : corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace ui
