// Boundary tracing of brush circles with per-radius angle offsets and the last circle kept.
#include "OpenGL/ToolsUtil/SelectionCircleTrace.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float KStartAngle = 3.1415927f;

// floor(v) for the pixel coordinates a trace meets, without a library call in the inner loop.
int floorToInt(float v) {
  const int truncated = static_cast<int>(v);
  return v < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

}  // namespace

void SelectionCircleTrace::addOffsets(size_t count) {
  while (m_offsets.size() < count) {
    m_angle += m_step;
    const float r = static_cast<float>(m_radius);
    m_offsets.push_back({r * cosf(m_angle), r * sinf(m_angle)});
  }
}

const SelectionCircleTrace::Extents& SelectionCircleTrace::trace(vect2<int> centre, int radius) {
  if (radius == m_radius && centre.x == m_centre.x && centre.y == m_centre.y && !m_extents.rowMin.empty())
    return m_extents;
  if (radius != m_radius) {
    m_radius = radius;
    m_angle = KStartAngle;
    m_step = atan2f(1.0f, static_cast<float>(radius)) / 3.0f;
    m_offsets.clear();
  }
  m_centre = centre;
  m_extents.top = centre.y - radius;
  m_extents.rowMin.assign(2 * static_cast<size_t>(radius) + 1, INT_MAX);
  m_extents.rowMax.assign(m_extents.rowMin.size(), INT_MIN);

  const float cx = static_cast<float>(centre.x);
  const float cy = static_cast<float>(centre.y);
  const vect2<int> startPixel{centre.x - radius, centre.y};
  vect2<int> current = startPixel;
  size_t k = 0;
  do {
    const size_t index = static_cast<size_t>(current.y - m_extents.top);
    m_extents.rowMin[index] = std::min(m_extents.rowMin[index], current.x);
    m_extents.rowMax[index] = std::max(m_extents.rowMax[index], current.x);
    vect2<int> next = current;
    while (next.x == current.x && next.y == current.y) {
      if (k == m_offsets.size()) addOffsets(2 * k + 64);
      const vect2<float>& o = m_offsets[k++];
      next = {floorToInt(cx + o.x + 0.5f), floorToInt(cy + o.y + 0.5f)};
    }
    current = next;
  } while (current.x != startPixel.x || current.y != startPixel.y);
  return m_extents;
}
