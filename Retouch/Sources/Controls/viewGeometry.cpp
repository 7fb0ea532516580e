// The metaball bridge: contact angles on both circles, curve handles, and its filling.
#include "Retouch/Sources/Controls/viewGeometry.h"

#include "platform/ui/CairoDrawing.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace {

// The one colour every bridge is filled with.
const ui::Color kBridgeColour = ui::Color::rgb(0, 204, 155);
// A quarter turn as the 32-bit float the handle directions are turned by.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = static_cast<float>(M_PI);

ui::Point add(const ui::Point& a, const ui::Point& b) { return {a.x + b.x, a.y + b.y}; }

// The frame is in the superview's coordinates, which this view shares with the bubbles because it
// sits at the origin.
ui::Point centreOf(const ui::View& view) {
  const ui::Rect frame = view.frame();
  return {frame.midX(), frame.midY()};
}

}  // namespace

viewGeometry::viewGeometry(const ui::Rect& frame, std::vector<const ui::View*> views)
    : ui::View({0, 0, frame.size.width, frame.size.height}), m_viewArray(std::move(views)) {
  // A clear background leaves only the filled bridges visible over the bubbles.
  setBackgroundColor(ui::Color::clear());
  setMultipleTouchEnabled(false);
  m_path = ui::BezierPath();
  // This holds bubble 0's full width, not its radius. drawRect reads it again on every drawing and
  // passes it as maxDistance.
  if (!m_viewArray.empty()) m_bubleRadius = static_cast<float>(m_viewArray[0]->frame().size.width);
  layer().setDrawFunction([this](cairo_t* cr, const ui::Rect&) { drawRect(cr); });
}

float viewGeometry::getDistance(const ui::Point& center1, const ui::Point& center2) {
  const float dx = static_cast<float>(center1.x) - static_cast<float>(center2.x);
  const float dy = static_cast<float>(center1.y) - static_cast<float>(center2.y);
  return std::sqrt(dx * dx + dy * dy);
}

float viewGeometry::getLength(const ui::Point& point) { return getDistance(point, {0, 0}); }

ui::Point viewGeometry::getVector(float angle, float length) {
  return {length * std::cos(angle), length * std::sin(angle)};
}

std::optional<ui::BezierPath> viewGeometry::PathMetaballFromCircle(const ui::View& circle1, const ui::View& circle2,
                                                                   float /*radius*/, float lenRate, float maxDistance,
                                                                   float hyperHight) {
  ui::BezierPath path;
  const ui::Point c1 = centreOf(circle1), c2 = centreOf(circle2);
  const float d = getDistance(c1, c2);
  // Coincident centres give an empty path rather than none. Returning here also keeps d out of the
  // divisions below.
  if (d == 0) return path;
  if (d > maxDistance) return std::nullopt;
  const float r1 = static_cast<float>(circle1.frame().size.width) / 2;
  const float r2 = static_cast<float>(circle2.frame().size.width) / 2;
  // One circle inside the other has no outer tangent to start from: nothing is drawn.
  if (d < std::fabs(r1 - r2)) return std::nullopt;
  const float R = r1 + r2;
  float u1 = 0, u2 = 0;
  // When the circles overlap, u1 and u2 are the angles at each centre to the crossing points, from
  // the law of cosines. With r1 = r2 = 10 and d = 10, u1 = acos(100 / 200) = π/3. When the circles
  // are apart, both stay 0.
  if (d < R) {
    u1 = static_cast<float>(std::acos(double(d * d + r1 * r1 - r2 * r2) / double(2 * r1 * d)));
    u2 = static_cast<float>(std::acos(double(d * d + r2 * r2 - r1 * r1) / double(2 * r2 * d)));
  }
  // a is the direction from c1 to c2.
  const float a = static_cast<float>(std::atan2(double(c2.y - c1.y), double(c2.x - c1.x)));
  // s is the angle of the outer common tangent's contact point from the centre line; equal radii
  // give π/2. The containment check above keeps |r1 − r2| / d at or below 1.
  const float s = static_cast<float>(std::acos(double(r1 - r2) / double(d)));
  const float v = hyperHight;

  // v moves each contact point from the crossing angle (v = 0) towards the tangent angle (v = 1).
  // Angles on c2 are measured from a + π, the direction pointing back at c1.
  const float a1a = a + u1 + (s - u1) * v;
  const float a1b = a - u1 - (s - u1) * v;
  const float a2a = a + kPi - u2 - (kPi - u2 - s) * v;
  const float a2b = a - kPi + u2 + (kPi - u2 - s) * v;

  const ui::Point p1a = add(c1, getVector(a1a, r1));
  const ui::Point p1b = add(c1, getVector(a1b, r1));
  const ui::Point p2a = add(c2, getVector(a2a, r2));
  const ui::Point p2b = add(c2, getVector(a2b, r2));

  // The length of the two points added as vectors, as the design has it (not their distance).
  const float k = std::min(lenRate * v, getLength(add(p1a, p2a)) / R) * std::min(1.0f, d * 2 / R);
  // Each handle is turned a quarter from its contact point's radius, so it runs along that
  // circle's tangent.
  const ui::Point t1 = getVector(a1a - kHalfPi, r1 * k);
  const ui::Point t2 = getVector(a2a + kHalfPi, r2 * k);
  const ui::Point t3 = getVector(a2b - kHalfPi, r2 * k);
  const ui::Point t4 = getVector(a1b + kHalfPi, r1 * k);

  // The outline curves from c1's contact point on one side to c2's, crosses straight to c2's other
  // contact point, then curves back to c1.
  path.moveTo(p1a);
  path.curveTo(p2a, add(p1a, t1), add(p2a, t2));
  path.lineTo(p2b);
  path.curveTo(p1b, add(p2b, t3), add(p1b, t4));
  path.close();
  return path;
}

void viewGeometry::drawRect(cairo_t* cr) {
  // The backing image starts transparent, so there is nothing to clear.
  m_path.reset();
  m_path2.reset();
  // With fewer than two bubbles nothing is drawn, and both paths stay empty after the resets
  // above.
  if (m_viewArray.size() < 2) return;
  m_bubleRadius = static_cast<float>(m_viewArray[0]->frame().size.width);
  // The spread falls linearly with the counter: 0 gives 0.6, 20 gives 0.3, and 40 gives 0.
  m_mv = kFullSpread - kFullSpread * m_counter / kLastStep;
  auto fill = [cr](const ui::BezierPath& path) {
    path.addToContext(cr);
    ui::setSourceColor(cr, kBridgeColour);
    cairo_fill(cr);
  };
  // Passing bubble 0's width as maxDistance limits the bridge to centres at most one width apart.
  m_path = PathMetaballFromCircle(*m_viewArray[0], *m_viewArray[1], m_bubleRadius / 2, kHandleLengthRate,
                                  m_bubleRadius, m_mv);
  if (m_path) fill(*m_path);
  // A third bubble is joined to bubble 1, not to bubble 0.
  if (m_viewArray.size() == 3) {
    m_path2 = PathMetaballFromCircle(*m_viewArray[2], *m_viewArray[1], m_bubleRadius / 2, kHandleLengthRate,
                                     m_bubleRadius, m_mv);
    if (m_path2) fill(*m_path2);
  }
}
