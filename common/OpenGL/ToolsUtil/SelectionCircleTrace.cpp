// Boundary tracing of brush circles from per-radius relative shapes, with the last two circles kept.
#include "OpenGL/ToolsUtil/SelectionCircleTrace.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float KStartAngle = 3.1415927f;
// Beyond this rounding error of the centre's magnitude (coordinates past about 2^21) every circle
// is traced fully.
constexpr double KLargestShapeError = 0.125;

// floor(v) for the pixel coordinates a trace meets, without a library call in the inner loop.
int floorToInt(float v) {
  const int truncated = static_cast<int>(v);
  return v < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

bool samePixel(vect2<int> a, vect2<int> b) { return a.x == b.x && a.y == b.y; }

int chebyshevDistance(vect2<int> a, vect2<int> b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// The distance of v to the nearest whole number.
double distanceToWhole(double v) { return std::abs(v - std::nearbyint(v)); }

// Magnitude class of a centre: the bit width of a bound on every value the trace rounds.
int magnitudeLevel(vect2<int> centre, int radius) {
  const unsigned bound = static_cast<unsigned>(std::max(std::abs(centre.x), std::abs(centre.y))) +
                         static_cast<unsigned>(radius) + 2u;
  return static_cast<int>(std::bit_width(bound));
}

// The largest error of floor(c + o + 0.5)'s two float roundings at the magnitude level: half a
// float ulp of the bound each.
double roundingError(int level) { return std::ldexp(1.0, level - 24); }

}  // namespace

void SelectionCircleTrace::startRadius(int radius) {
  m_radius = radius;
  m_angle = KStartAngle;
  m_step = atan2f(1.0f, static_cast<float>(radius)) / 3.0f;
  m_offsets.clear();
  m_relative.clear();
  m_margin.clear();
  m_shapes.clear();
  findTraceWindows();
}

void SelectionCircleTrace::addOffsets(size_t count) {
  const float r = static_cast<float>(m_radius);
  while (m_offsets.size() < count) {
    m_angle += m_step;
    const vect2<float> o{r * cosf(m_angle), r * sinf(m_angle)};
    m_offsets.push_back(o);
    const double x = static_cast<double>(o.x) + 0.5;
    const double y = static_cast<double>(o.y) + 0.5;
    m_relative.push_back({static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))});
    m_margin.push_back(std::min(distanceToWhole(x), distanceToWhole(y)));
  }
}

void SelectionCircleTrace::findTraceWindows() {
  m_leave = m_window_start = m_stop = 0;
  const vect2<int> start{-m_radius, 0};
  // A lap takes about 2 pi / step = 19 r offsets; give up well past it.
  const size_t limit = 64 * static_cast<size_t>(m_radius) + 256;
  addOffsets(std::min<size_t>(limit, 24 * static_cast<size_t>(m_radius) + 64));
  size_t k = 0;
  const auto relative = [this, limit](size_t index) -> const vect2<int>* {
    if (index >= limit) return nullptr;
    if (index >= m_relative.size()) addOffsets(std::min(limit, 2 * index + 64));
    return &m_relative[index];
  };
  for (const vect2<int>* p = relative(k); p && chebyshevDistance(*p, start) < 2; p = relative(++k)) {
  }
  if (k >= limit) return;
  const size_t leave = k;
  for (const vect2<int>* p = relative(k); p && chebyshevDistance(*p, start) > 1; p = relative(++k)) {
  }
  if (k >= limit) return;
  const size_t windowStart = k;
  for (const vect2<int>* p = relative(k); p && !(samePixel(*p, start) && m_margin[k] > 2 * KLargestShapeError);
       p = relative(++k)) {
  }
  if (k >= limit) return;
  m_leave = leave;
  m_window_start = windowStart;
  m_stop = k;
}

const SelectionCircleTrace::RelativeShape& SelectionCircleTrace::relativeShape(int level) {
  for (const RelativeShape& shape : m_shapes) {
    if (shape.level == level) return shape;
  }
  RelativeShape& shape = m_shapes.emplace_back();
  shape.level = level;
  shape.rowMin.assign(2 * static_cast<size_t>(m_radius) + 1, INT_MAX);
  shape.rowMax.assign(shape.rowMin.size(), INT_MIN);
  const double error = roundingError(level);
  for (size_t k = 0; k < m_window_start; ++k) {
    if (m_margin[k] <= error) {
      shape.nearBoundary.push_back(k);
      continue;
    }
    const vect2<int>& p = m_relative[k];
    const size_t index = static_cast<size_t>(p.y + m_radius);
    shape.rowMin[index] = std::min(shape.rowMin[index], p.x);
    shape.rowMax[index] = std::max(shape.rowMax[index], p.x);
  }
  return shape;
}

const SelectionCircleTrace::Extents& SelectionCircleTrace::trace(vect2<int> centre, int radius) {
  if (radius != m_radius) startRadius(radius);
  for (size_t i = 0; i < m_slots.size(); ++i) {
    const Slot& slot = m_slots[i];
    if (slot.radius == radius && samePixel(slot.centre, centre)) {
      m_last_slot = i;
      return slot.extents;
    }
  }
  m_last_slot = 1 - m_last_slot;
  Slot& slot = m_slots[m_last_slot];
  slot.centre = centre;
  slot.radius = radius;
  const int level = magnitudeLevel(centre, radius);
  const bool shapeApplies = m_stop > 0 && roundingError(level) <= KLargestShapeError;
  if (!shapeApplies || !traceFromShape(centre, relativeShape(level), slot.extents)) traceFully(centre, slot.extents);
  return slot.extents;
}

bool SelectionCircleTrace::traceFromShape(vect2<int> centre, const RelativeShape& shape, Extents& extents) {
  extents.top = centre.y - m_radius;
  extents.rowMin.resize(shape.rowMin.size());
  extents.rowMax.resize(shape.rowMax.size());
  for (size_t i = 0; i < shape.rowMin.size(); ++i) {
    extents.rowMin[i] = shape.rowMin[i] == INT_MAX ? INT_MAX : shape.rowMin[i] + centre.x;
    extents.rowMax[i] = shape.rowMax[i] == INT_MIN ? INT_MIN : shape.rowMax[i] + centre.x;
  }
  const float cx = static_cast<float>(centre.x);
  const float cy = static_cast<float>(centre.y);
  const auto pixel = [&](size_t k) {
    const vect2<float>& o = m_offsets[k];
    return vect2<int>{floorToInt(cx + o.x + 0.5f), floorToInt(cy + o.y + 0.5f)};
  };
  const auto record = [&](vect2<int> p) {
    const size_t index = static_cast<size_t>(p.y - extents.top);
    extents.rowMin[index] = std::min(extents.rowMin[index], p.x);
    extents.rowMax[index] = std::max(extents.rowMax[index], p.x);
  };
  const vect2<int> start{centre.x - m_radius, centre.y};
  record(start);
  for (size_t k : shape.nearBoundary) record(pixel(k));

  // The shape holds every offset before the end window: the trace must not come back to the start
  // while leaving it.
  bool left = false;
  for (size_t k = 0; k < m_leave; ++k) {
    const bool atStart = samePixel(pixel(k), start);
    if (atStart && left) return false;
    left = left || !atStart;
  }
  // Offsets between the leave and the window are two pixels from the start at the centre too.
  for (size_t k = m_window_start; k <= m_stop; ++k) {
    const vect2<int> p = pixel(k);
    if (samePixel(p, start)) return true;
    record(p);
  }
  return false;
}

void SelectionCircleTrace::traceFully(vect2<int> centre, Extents& extents) {
  extents.top = centre.y - m_radius;
  extents.rowMin.assign(2 * static_cast<size_t>(m_radius) + 1, INT_MAX);
  extents.rowMax.assign(extents.rowMin.size(), INT_MIN);

  const float cx = static_cast<float>(centre.x);
  const float cy = static_cast<float>(centre.y);
  const vect2<int> startPixel{centre.x - m_radius, centre.y};
  vect2<int> current = startPixel;
  size_t k = 0;
  do {
    const size_t index = static_cast<size_t>(current.y - extents.top);
    extents.rowMin[index] = std::min(extents.rowMin[index], current.x);
    extents.rowMax[index] = std::max(extents.rowMax[index], current.x);
    vect2<int> next = current;
    while (samePixel(next, current)) {
      if (k == m_offsets.size()) addOffsets(2 * k + 64);
      const vect2<float>& o = m_offsets[k++];
      next = {floorToInt(cx + o.x + 0.5f), floorToInt(cy + o.y + 0.5f)};
    }
    current = next;
  } while (!samePixel(current, startPixel));
}
