// Rectangle overlap and points and rectangles through affine transforms.
#include "platform/ui/Geometry.h"

#include <algorithm>
#include <cmath>

namespace ui {

Rect Rect::intersection(const Rect& other) const {
  const double x0 = std::max(minX(), other.minX()), y0 = std::max(minY(), other.minY());
  const double x1 = std::min(maxX(), other.maxX()), y1 = std::min(maxY(), other.maxY());
  // Rectangles that only share an edge give x1 == x0, so touching counts as no overlap and the
  // result is the empty default Rect.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Matrix form: x' = a·x + c·y + tx and y' = b·x + d·y + ty.
Point applyTransform(const AffineTransform& t, Point p) { return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty}; }

Rect applyTransform(const AffineTransform& t, const Rect& r) {
  // All four corners are taken because a rotation or shear can carry any of them to an extreme.
  const Point corners[] = {applyTransform(t, r.origin), applyTransform(t, Point{r.maxX(), r.minY()}),
                           applyTransform(t, Point{r.minX(), r.maxY()}), applyTransform(t, Point{r.maxX(), r.maxY()})};
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Point& p : corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // The box can exceed the shape. Turning a 10 by 10 square through 45° gives a box of about 14.1
  // by 14.1.
  return {x0, y0, x1 - x0, y1 - y0};
}

Color Color::hsb(double hue, double saturation, double brightness, double alpha) {
  const double s = std::clamp(saturation, 0.0, 1.0), v = std::clamp(brightness, 0.0, 1.0);
  // Only the fractional part of the hue is used, so 1.25 acts as 0.25 and -0.25 (floor -1) as
  // 0.75. The sector runs from 0 to just under 6.
  const double sector = (hue - std::floor(hue)) * 6;
  const int index = int(sector) % 6;
  const double fraction = sector - std::floor(sector);
  // For hue 0.5, s 1, v 1: sector 3, index 3, fraction 0, so p = 0, q = 1, t = 0. Row {p, q, v}
  // gives (0, 1, 1), which is cyan.
  const double p = v * (1 - s), q = v * (1 - s * fraction), t = v * (1 - s * (1 - fraction));
  const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  return {rgb[index][0], rgb[index][1], rgb[index][2], alpha};
}

HSBColor Color::toHSB() const {
  const double max = std::max({red, green, blue}), min = std::min({red, green, blue});
  const double chroma = max - min;
  // Saturation is chroma over max. Black (max 0) gets 0 instead of a division by zero.
  HSBColor hsb{0, max > 0 ? chroma / max : 0, max, alpha};
  if (chroma <= 0) return hsb;
  double sector;
  // For (1, 0.5, 0): chroma 1, sector 0.5, hue 0.5/6 ≈ 0.083.
  if (max == red) sector = (green - blue) / chroma;
  else if (max == green) sector = (blue - red) / chroma + 2;
  else sector = (red - green) / chroma + 4;
  // Subtracting the floor wraps negative sectors. (1, 0, 0.5) gives a sector of -0.5, so -0.083
  // becomes 0.917.
  hsb.hue = sector / 6 - std::floor(sector / 6);
  return hsb;
}

}  // namespace ui
