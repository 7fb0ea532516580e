// Recording and copying of debug overlays under the process-wide overlay mutex.
#include "algotest/algotest/DebugOutput.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "algotest/algotest/MyGLDrawing.h"
#include "algotest/algotest/MyGLState.h"
#include "algotest/algotest/ScopedDrawingColour.h"
#include "algotest/algotest/algotest_assert.h"

namespace algotest {

namespace {

// Guards the shapes of every overlay; made on first use and never destroyed, so it outlives
// overlays held in static storage.
std::mutex& overlayMutex() {
  // Allocated with new and never deleted, so the mutex is never destroyed.
  static std::mutex* const mutex = new std::mutex();
  return *mutex;
}

// The number of segments used to draw each circle and ellipse.
constexpr int KEllipseSegments = 20;

vect2<float> plus(const vect2<float>& a, const vect2<float>& b) {
  return {a.x + b.x, a.y + b.y};
}

}  // namespace

DebugOutput::DebugOutput(const DebugOutput& other) {
  // A single mutex guards every overlay, so one lock covers both the source and the target.
  const std::lock_guard<std::mutex> lock(overlayMutex());
  m_shapes = other.m_shapes;
  m_shift = other.m_shift;
}

DebugOutput& DebugOutput::operator=(const DebugOutput& other) {
  if (this != &other) {
    const std::lock_guard<std::mutex> lock(overlayMutex());
    m_shapes = other.m_shapes;
    m_shift = other.m_shift;
  }
  return *this;
}

void DebugOutput::addShape(Shape shape) {
  const std::lock_guard<std::mutex> lock(overlayMutex());
  // The shift is applied when a shape is added; a later setShift leaves existing shapes where they
  // are.
  shape.p1 = plus(shape.p1, m_shift);
  shape.p2 = plus(shape.p2, m_shift);
  m_shapes.push_back(std::move(shape));
}

void DebugOutput::addPoint(const vect2<float>& p, unsigned int color, const std::string& label, float size) {
  // For a point, size is the half-length of its cross.
  addShape({label, KPoint, color, p, p, size, 0});
}

void DebugOutput::addCircle(const vect2<float>& centre, unsigned int color, const std::string& label, float radius) {
  addShape({label, KCircle, color, centre, centre, radius, 0});
}

void DebugOutput::addRect(const vect2<float>& a, const vect2<float>& b, unsigned int color, const std::string& label) {
  addShape({label, KRect, color, a, b, 0, 0});
}

void DebugOutput::addLine(const vect2<float>& a, const vect2<float>& b, unsigned int color, const std::string& label) {
  addShape({label, KLine, color, a, b, 0, 0});
}

void DebugOutput::addArrow(const vect2<float>& from, const vect2<float>& to, unsigned int color,
                           const std::string& label) {
  addShape({label, KArrow, color, from, to, 0, 0});
}

void DebugOutput::clear() {
  const std::lock_guard<std::mutex> lock(overlayMutex());
  m_shapes.clear();
}

void DebugOutput::addFrom(const DebugOutput& other) {
  // Adding an overlay to itself does nothing.
  if (&other == this) return;
  const std::lock_guard<std::mutex> lock(overlayMutex());
  // Shapes are copied as stored; this overlay's shift is not applied to them.
  m_shapes.insert(m_shapes.end(), other.m_shapes.begin(), other.m_shapes.end());
}

void DebugOutput::addScaledAndShiftedFrom(const DebugOutput& other, float scale, vect2<float> offset) {
  // Self-use is not allowed: pushing into the vector being iterated could invalidate the loop.
  ALGOTEST_ASSERT(&other != this);
  const std::lock_guard<std::mutex> lock(overlayMutex());
  m_shapes.reserve(m_shapes.size() + other.m_shapes.size());
  for (const Shape& shape : other.m_shapes) {
    Shape copy = shape;
    copy.p1 = {shape.p1.x * scale + offset.x, shape.p1.y * scale + offset.y};
    copy.p2 = {shape.p2.x * scale + offset.x, shape.p2.y * scale + offset.y};
    // Size and extra scale with the points; the offset applies only to positions.
    copy.size = shape.size * scale;
    copy.extra = shape.extra * scale;
    m_shapes.push_back(std::move(copy));
  }
}

void DebugOutput::addScaledFrom(const DebugOutput& other, float scale) {
  addScaledAndShiftedFrom(other, scale, {0, 0});
}

void DebugOutput::setShift(const vect2<float>& shift) {
  const std::lock_guard<std::mutex> lock(overlayMutex());
  m_shift = shift;
}

std::vector<vect2<float>> DebugOutput::arrowPolyline(vect2<float> from, vect2<float> to) {
  // A head of length min(L / 5, 5); a zero-length arrow collapses onto its point.
  const float length = std::hypot(to.x - from.x, to.y - from.y);
  const float dx = length > 0 ? (to.x - from.x) / length : 0;
  const float dy = length > 0 ? (to.y - from.y) / length : 0;
  // For example, an arrow from (0,0) to (10,0) has length 10 and a head of min(2, 5) = 2, giving
  // sides at (8,−1) and (8,1).
  const float head = std::min(length / 5, 5.0f);
  const vect2<float> side1{to.x - (dx - 0.5f * dy) * head, to.y - (dy + 0.5f * dx) * head};
  const vect2<float> side2{to.x - (dx + 0.5f * dy) * head, to.y - (dy - 0.5f * dx) * head};
  // The shaft is drawn, then each head side is drawn by returning through the tip.
  return {from, to, side1, to, side2};
}

void DebugOutput::drawShape(const Shape& shape, float labelScale) {
  const ScopedDrawingColour colour = ScopedDrawingColour::fromOpaqueRgb(shape.color);
  if (!shape.label.empty()) {
    // The label is placed one pixel right of and below p1.
    MyGL::drawBitmapTextI(static_cast<int>(shape.p1.x + 1), static_cast<int>(shape.p1.y + 1), 0, shape.label, 0,
                          labelScale);
  }
  const vect2<float>& a = shape.p1;
  const vect2<float>& b = shape.p2;
  switch (shape.kind) {
    case DebugOutput::KPoint: {
      const float s = shape.size;
      // The cross is drawn left to right, back through the centre, then top to bottom.
      MyGL::displayPolyLineF({{a.x - s, a.y}, {a.x + s, a.y}, a, {a.x, a.y - s}, {a.x, a.y + s}}, 0);
      break;
    }
    case DebugOutput::KCircle:
      // A circle is an ellipse with axis vector (size, 0) and size as its other extent.
      MyGL::displayEllipseF(a, {shape.size, 0}, shape.size, 0, KEllipseSegments);
      break;
    case DebugOutput::KRect:
      MyGL::displayPolyLineF({a, {a.x, b.y}, b, {b.x, a.y}, a}, 0);
      break;
    case DebugOutput::KLine:
      MyGL::displayPolyLineF({a, b}, 0);
      break;
    case DebugOutput::KArrow:
      MyGL::displayPolyLineF(DebugOutput::arrowPolyline(a, b), 0);
      break;
    case DebugOutput::KEllipse:
      // An ellipse takes its axis vector from p2 − p1 and its other extent from extra.
      MyGL::displayEllipseF(a, {b.x - a.x, b.y - a.y}, shape.extra, 0, KEllipseSegments);
      break;
    default:
      break;  // only the label
  }
}

void DebugOutput::draw() const {
  // The lock is held for the whole draw, so shapes cannot change partway through.
  const std::lock_guard<std::mutex> lock(overlayMutex());
  // One over the length of the view matrix's first row: labels stay one glyph size on screen.
  const float labelScale = 1.0f / std::hypot(g_view_matrix(0, 0), g_view_matrix(0, 1));
  for (const Shape& shape : m_shapes) drawShape(shape, labelScale);
}

}  // namespace algotest
