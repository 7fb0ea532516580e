// Recording and copying of debug overlays under the process-wide overlay mutex.
#include "algotest/algotest/DebugOutput.h"

#include <mutex>

#include "algotest/algotest/algotest_assert.h"

namespace algotest {

namespace {

// Guards the shapes of every overlay; made on first use and never destroyed, so it outlives
// overlays held in static storage.
std::mutex& overlayMutex() {
  static std::mutex* const mutex = new std::mutex();
  return *mutex;
}

vect2<float> plus(const vect2<float>& a, const vect2<float>& b) {
  return {a.x + b.x, a.y + b.y};
}

}  // namespace

DebugOutput::DebugOutput(const DebugOutput& other) {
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
  shape.p1 = plus(shape.p1, m_shift);
  shape.p2 = plus(shape.p2, m_shift);
  m_shapes.push_back(std::move(shape));
}

void DebugOutput::addPoint(const vect2<float>& p, unsigned int color, const std::string& label, float size) {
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
  if (&other == this) return;
  const std::lock_guard<std::mutex> lock(overlayMutex());
  m_shapes.insert(m_shapes.end(), other.m_shapes.begin(), other.m_shapes.end());
}

void DebugOutput::addScaledAndShiftedFrom(const DebugOutput& other, float scale, vect2<float> offset) {
  ALGOTEST_ASSERT(&other != this);
  const std::lock_guard<std::mutex> lock(overlayMutex());
  m_shapes.reserve(m_shapes.size() + other.m_shapes.size());
  for (const Shape& shape : other.m_shapes) {
    Shape copy = shape;
    copy.p1 = {shape.p1.x * scale + offset.x, shape.p1.y * scale + offset.y};
    copy.p2 = {shape.p2.x * scale + offset.x, shape.p2.y * scale + offset.y};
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

}  // namespace algotest
