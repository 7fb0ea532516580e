// Row edits, discs, triangles, brush segments and polygons of the selection contour.
#include "OpenGL/ToolsUtil/SelectionContour.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "OpenGL/ToolsUtil/SelectionContourRow.h"
#include "OpenGL/ToolsUtil/SelectionOutlineBuilder.h"
#include "algotest/algotest/ImagePolygon.h"
#include "algotest/algotest/Timer.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"

namespace row_edit = selection_contour_row;

std::atomic<bool> SelectionContour::g_was_error{false};

namespace {

// Walks one triangle edge from its upper vertex to its lower one with integer line stepping and
// reports one pixel per row: a steep edge its pixel, a shallow edge the pixel of the row farthest
// toward the edge's side of the triangle.
class TriangleEdgeWalker {
 public:
  TriangleEdgeWalker(vect2<int> from, vect2<int> to, bool leftEdge)
      : m_x(from.x), m_y(from.y), m_to(to), m_dx(std::abs(to.x - from.x)), m_dy(std::abs(to.y - from.y)),
        m_sx(to.x < from.x ? -1 : 1), m_sy(to.y < from.y ? -1 : 1), m_steep(m_dy >= m_dx),
        m_error(m_steep ? 2 * m_dx - m_dy : 2 * m_dy - m_dx), m_left(leftEdge) {}

  // Reports the start row.
  void first() { collectRow(); }
  // Moves to the next row and reports it; false when the walker already stands on its end.
  bool next() {
    if (atEnd()) return false;
    step();
    collectRow();
    return true;
  }
  int x() const { return m_reported_x; }
  int y() const { return m_reported_y; }

 private:
  bool atEnd() const { return m_x == m_to.x && m_y == m_to.y; }

  void step() {
    if (m_steep) {
      m_y += m_sy;
      if (m_error >= 1) {
        m_x += m_sx;
        m_error += 2 * (m_dx - m_dy);
      } else {
        m_error += 2 * m_dx;
      }
    } else {
      m_x += m_sx;
      if (m_error >= 1) {
        m_y += m_sy;
        m_error += 2 * (m_dy - m_dx);
      } else {
        m_error += 2 * m_dy;
      }
    }
  }

  // Follows the edge along the current row and keeps the pixel farthest toward the edge's side.
  void collectRow() {
    m_reported_x = m_x;
    m_reported_y = m_y;
    // A shallow step leaves the row only when the error has reached 1.
    while (!m_steep && !atEnd() && m_error < 1) {
      step();
      m_reported_x = m_left ? std::min(m_reported_x, m_x) : std::max(m_reported_x, m_x);
    }
  }

  int m_x, m_y;
  vect2<int> m_to;
  int m_dx, m_dy, m_sx, m_sy;
  bool m_steep;
  int m_error;
  bool m_left;
  int m_reported_x = 0;
  int m_reported_y = 0;
};

// The x component of the unit direction from a to b; a zero-length edge has none (NaN).
float unitDirectionX(vect2<int> a, vect2<int> b) {
  const float dx = static_cast<float>(b.x - a.x);
  const float dy = static_cast<float>(b.y - a.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  return length > 0 ? dx / length : NAN;
}

}  // namespace

SelectionContour::SelectionContour() : m_rows(1) {}

SelectionContour::~SelectionContour() = default;

void SelectionContour::resizeRows(int count) {
  m_rows.resize(static_cast<size_t>(std::max(count, 0)));
}

void SelectionContour::setClipRect(int x0, int y0, int x1, int y1) {
  m_clip_x0 = x0;
  m_clip_y0 = y0;
  m_clip_x1 = x1;
  m_clip_y1 = y1;
}

SelectionContour::Row* SelectionContour::rowAt(int y) {
  const long index = static_cast<long>(y) - m_first_row_y;
  if (index < 0 || index >= static_cast<long>(m_rows.size())) return nullptr;
  return &m_rows[static_cast<size_t>(index)];
}

void SelectionContour::editClippedRun(int y, int start, int end, bool add) {
  if (y < m_clip_y0 || y > m_clip_y1 || end < m_clip_x0 || start > m_clip_x1) return;
  Row* row = rowAt(y);
  if (!row) return;
  start = std::max(start, m_clip_x0);
  end = std::min(end, m_clip_x1);
  if (add) {
    row_edit::addRun(*row, start, end);
  } else {
    row_edit::removeRun(*row, start, end);
  }
}

void SelectionContour::mergeClampedRows(int top, int bottom) {
  optimizeRowsByPoints(std::max(m_clip_y0, std::min(top, m_clip_y1)), std::max(m_clip_y0, std::min(bottom, m_clip_y1)));
}

void SelectionContour::optimizeRowsByPoints(int yFrom, int yTo) {
  for (int y = yFrom; y <= yTo; ++y) {
    Row* row = rowAt(y);
    if (row && row->size() > 2) row_edit::mergeTouchingRuns(*row);
  }
}

void SelectionContour::clear() {
  for (Row& row : m_rows) row.clear();
}

void SelectionContour::addCircle(vect2<int> centre, int radius) { editCircle(centre, radius, true); }

void SelectionContour::removeCircle(vect2<int> centre, int radius) { editCircle(centre, radius, false); }

void SelectionContour::editCircle(vect2<int> centre, int radius, bool add) {
  if (radius <= 0) return;
  const SelectionCircleTrace::Extents& circle = m_circle_trace.trace(centre, radius);
  for (size_t i = 0; i < circle.rowMin.size(); ++i) {
    if (circle.rowMin[i] <= circle.rowMax[i])
      editClippedRun(circle.top + static_cast<int>(i), circle.rowMin[i], circle.rowMax[i], add);
  }
  mergeClampedRows(centre.y - radius, centre.y + radius);
}

void SelectionContour::addTriangle(vect2<int> a, vect2<int> b, vect2<int> c) { editTriangle(a, b, c, true); }

void SelectionContour::removeTriangle(vect2<int> a, vect2<int> b, vect2<int> c) { editTriangle(a, b, c, false); }

void SelectionContour::editTriangle(vect2<int> a, vect2<int> b, vect2<int> c, bool add) {
  // Top and bottom: the smallest and largest y, ties to the later vertex. On one row both are the
  // third vertex and the middle is the second, so only the span from the third to the second fills.
  const vect2<int> vertices[3] = {a, b, c};
  int top = 0;
  int bottom = 0;
  for (int i = 1; i < 3; ++i) {
    if (vertices[i].y <= vertices[top].y) top = i;
    if (vertices[i].y >= vertices[bottom].y) bottom = i;
  }
  const int middle = top == bottom ? 1 : 3 - top - bottom;
  const vect2<int> T = vertices[top], M = vertices[middle], B = vertices[bottom];

  const bool middleOnLeft = unitDirectionX(T, M) < unitDirectionX(T, B);
  TriangleEdgeWalker topMiddle(T, M, middleOnLeft);
  TriangleEdgeWalker topBottom(T, B, !middleOnLeft);
  TriangleEdgeWalker middleBottom(M, B, middleOnLeft);

  const auto addBetween = [&](const TriangleEdgeWalker& first, const TriangleEdgeWalker& second) {
    const bool firstIsLeft = first.x() <= second.x();
    const int y = firstIsLeft ? first.y() : second.y();
    editClippedRun(y, std::min(first.x(), second.x()), std::max(first.x(), second.x()), add);
  };

  topMiddle.first();
  topBottom.first();
  do {
    addBetween(topMiddle, topBottom);
  } while (topMiddle.next() && topBottom.next());

  middleBottom.first();
  if (topBottom.next()) {
    while (middleBottom.next()) {
      addBetween(topBottom, middleBottom);
      if (!topBottom.next()) break;
    }
  }
  mergeClampedRows(T.y, B.y);
}

namespace {

// The offset from a brush segment's ends to the edges of the band it sweeps: radius long,
// perpendicular to the segment (whose ends differ).
vect2<float> brushBandNormal(vect2<int> p0, vect2<int> p1, int radius) {
  const float dx = static_cast<float>(p1.x - p0.x);
  const float dy = static_cast<float>(p1.y - p0.y);
  const float length = std::sqrt(dx * dx + dy * dy);
  return {static_cast<float>(radius) * dy / length, static_cast<float>(radius) * -dx / length};
}

}  // namespace

void SelectionContour::addSelectionBrush(vect2<int> p0, vect2<int> p1, int radius) {
  if (radius <= 0) return;
  // The union of the two end discs and the band is written row by row, one addition per run of
  // the union, rather than as three shapes each editing every row.
  const SelectionCircleTrace::Extents& start = m_circle_trace.trace(p0, radius);
  const SelectionCircleTrace::Extents& end = m_circle_trace.trace(p1, radius);
  std::vector<algotest::ScanlineSegment> band;
  if (p0.x != p1.x || p0.y != p1.y) {
    const auto [nx, ny] = brushBandNormal(p0, p1, radius);
    algotest::ImagePolygon polygon;
    polygon.vertices = {{static_cast<int>(p0.x - nx), static_cast<int>(p0.y - ny)},
                        {static_cast<int>(p0.x + nx), static_cast<int>(p0.y + ny)},
                        {static_cast<int>(p1.x + nx), static_cast<int>(p1.y + ny)},
                        {static_cast<int>(p1.x - nx), static_cast<int>(p1.y - ny)}};
    band = polygon.generateScanlines(1, true, 0.5f);
  }

  // A row's runs before they are united: one per disc and the band's spans of the row (one in a
  // sound polygon; more go alone).
  struct RowRuns {
    vect2<int> runs[3];
    int count = 0;
    bool add(vect2<int> run) {
      if (count == 3) return false;
      runs[count++] = run;
      return true;
    }
  };
  // Adds the runs and merges what then touches in the row, as every edit leaves its rows.
  const auto addRuns = [](Row& row, RowRuns& pending) {
    vect2<int>* runs = pending.runs;
    for (int i = 1; i < pending.count; ++i) {
      for (int k = i; k > 0 && runs[k].x < runs[k - 1].x; --k) std::swap(runs[k], runs[k - 1]);
    }
    vect2<int> united = runs[0];
    for (int i = 1; i < pending.count; ++i) {
      if (runs[i].x > united.y + 1) {
        row_edit::addRun(row, united.x, united.y);
        united = runs[i];
      } else {
        united.y = std::max(united.y, runs[i].y);
      }
    }
    row_edit::addRun(row, united.x, united.y);
    if (row.size() > 2) row_edit::mergeTouchingRuns(row);
  };
  const auto addDiscRun = [this](const SelectionCircleTrace::Extents& disc, int y, RowRuns& pending) {
    const size_t index = static_cast<size_t>(y - disc.top);
    if (y < disc.top || index >= disc.rowMin.size()) return;
    const int from = std::max(disc.rowMin[index], m_clip_x0);
    const int to = std::min(disc.rowMax[index], m_clip_x1);
    if (from <= to) pending.add({from, to});
  };
  const auto addBandSpan = [this, &addRuns](const algotest::ScanlineSegment& span, int y, RowRuns& pending) {
    const int spanY = static_cast<int>(span.y);
    Row* row = rowAt(spanY);
    if (!row || span.x > static_cast<float>(m_clip_x1) || span.x + span.width <= 0) return;
    const vect2<int> run{std::max(m_clip_x0, static_cast<int>(span.x)), std::min(static_cast<int>(span.x + span.width), m_clip_x1)};
    if (run.x > run.y) return;
    if (spanY == y && pending.add(run)) return;
    RowRuns alone;
    alone.add(run);
    addRuns(*row, alone);
  };

  const int top = std::min(start.top, end.top);
  const int bottom = std::max(start.top, end.top) + 2 * radius;
  size_t nextSpan = 0;
  for (int y = top; y <= bottom; ++y) {
    RowRuns pending;
    Row* row = rowAt(y);
    if (row && y >= m_clip_y0 && y <= m_clip_y1) {
      addDiscRun(start, y, pending);
      addDiscRun(end, y, pending);
    }
    for (; nextSpan < band.size() && static_cast<int>(band[nextSpan].y) <= y; ++nextSpan) addBandSpan(band[nextSpan], y, pending);
    if (row && pending.count > 0) addRuns(*row, pending);
  }
  RowRuns none;
  for (; nextSpan < band.size(); ++nextSpan) addBandSpan(band[nextSpan], INT_MIN, none);
}

void SelectionContour::removeSelectionBrush(vect2<int> p0, vect2<int> p1, int radius) {
  if (radius <= 0) return;
  removeCircle(p0, radius);
  removeCircle(p1, radius);
  if (p0.x == p1.x && p0.y == p1.y) return;
  const auto [nx, ny] = brushBandNormal(p0, p1, radius);
  const auto corner = [](vect2<int> p, float ox, float oy) {
    return vect2<int>{static_cast<int>(p.x + ox), static_cast<int>(p.y + oy)};
  };
  removeTriangle(corner(p0, nx, ny), corner(p0, -nx, -ny), corner(p1, nx, ny));
  removeTriangle(corner(p0, -nx, -ny), corner(p1, nx, ny), corner(p1, -nx, -ny));
}

void SelectionContour::addContour(const std::vector<vect2<int>>& polygon) {
  std::vector<float> xy;
  xy.reserve(polygon.size() * 2);
  for (const vect2<int>& point : polygon) {
    xy.push_back(static_cast<float>(point.x));
    xy.push_back(static_cast<float>(point.y));
  }
  addContour(xy);
}

void SelectionContour::addContour(const std::vector<float>& xy) {
  setPolygonCallbackFunc(this);
  calcPoly(xy);
  setPolygonCallbackFunc(nullptr);
}

void SelectionContour::operator()(const float* xyz, int count, unsigned int type) {
  const auto vertex = [xyz](int k) { return vect2<int>{static_cast<int>(xyz[3 * k]), static_cast<int>(xyz[3 * k + 1])}; };
  switch (type) {
    case GL_TRIANGLES:
      for (int k = 0; k + 2 < count; k += 3) addTriangle(vertex(k), vertex(k + 1), vertex(k + 2));
      break;
    case GL_TRIANGLE_STRIP:
      for (int k = 0; k + 2 < count; ++k) addTriangle(vertex(k), vertex(k + 1), vertex(k + 2));
      break;
    case GL_TRIANGLE_FAN:
      for (int k = 0; k + 2 < count; ++k) addTriangle(vertex(0), vertex(k + 1), vertex(k + 2));
      break;
    default:
      break;
  }
}

std::vector<vect3<int>> SelectionContour::getSelection() const {
  std::vector<vect3<int>> runs;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const int y = m_first_row_y + static_cast<int>(i) - m_clip_y0;
    const Row& row = m_rows[i];
    for (size_t k = 0; k + 1 < row.size(); k += 2) runs.push_back({row[k], y, row[k + 1] - row[k] + 1});
  }
  return runs;
}

std::vector<SelectionContour::Outline> SelectionContour::getContours(const vect2<int>& topLeft,
                                                                     const vect2<int>& bottomRight, int step) const {
  const long long workSize = (static_cast<long long>(m_clip_x1) - m_clip_x0 + 1) *
                             (static_cast<long long>(m_clip_y1) - m_clip_y0 + 1) * 4;
  algotest::Timer::start("getContours", static_cast<int>(std::min<long long>(workSize, INT_MAX)));
  std::vector<Outline> outlines;
  buildGLContours(&outlines, topLeft, bottomRight, step);
  algotest::Timer::notifyTime("buildGLContours");
  algotest::Timer::finish();
  return outlines;
}

void SelectionContour::buildGLContours(std::vector<Outline>* out, const vect2<int>& topLeft,
                                       const vect2<int>& bottomRight, int step) const {
  if (g_was_error) return;
  if (step <= 0) {
    // The sweep advances by the step: it would never reach the last row.
    ALGOTEST_LOG_ERROR("Selection outlines not built: the row step is %d, it must be positive", step);
    return;
  }
  const int firstY = std::max(m_first_row_y, topLeft.y);
  const long long pastLastY =
      std::min<long long>(bottomRight.y, static_cast<long long>(m_first_row_y) + static_cast<long long>(m_rows.size()));
  if (firstY >= pastLastY) return;
  SelectionOutlineBuilder builder(*this, out);
  const Row empty;
  const Row* previous = &empty;
  int previousY = firstY;
  for (long long y = firstY; y < pastLastY; y += step) {
    const Row& current = m_rows[static_cast<size_t>(y - m_first_row_y)];
    if (!builder.compareRows(*previous, current, previousY, static_cast<int>(y), m_debug)) {
      g_was_error = true;
      return;
    }
    previous = &current;
    previousY = static_cast<int>(y);
  }
  if (!builder.compareRows(*previous, empty, previousY, previousY + step, m_debug)) {
    g_was_error = true;
    return;
  }
  const std::vector<ContourList>& active_contours = builder.openChains();
  ALGOTEST_ASSERT(active_contours.size() == 0);
}

void SelectionContour::fillGLContour(Outline& out, const ContourList& list) const {
  out.reserve(out.size() + static_cast<size_t>(list.count) + 1);
  const size_t firstEmitted = out.size();
  const ContourList::Vertex* previous = list.last;
  for (const ContourList::Vertex* v = list.first; v; previous = v, v = v->next) {
    // The middle vertices of a vertical edge add nothing to the polyline.
    const bool middleOfVerticalEdge = v->next && previous->x == v->x && v->next->x == v->x;
    if (!middleOfVerticalEdge) out.push_back({static_cast<float>(v->x), static_cast<float>(v->y), 0.0f});
  }
  if (out.size() > firstEmitted) out.push_back(out[firstEmitted]);
}
