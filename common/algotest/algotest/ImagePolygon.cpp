// Edge-list scan conversion of a polygon into horizontal spans.
#include "algotest/algotest/ImagePolygon.h"

#include <algorithm>
#include <cmath>

#include "algotest/algotest/algotest_assert.h"

namespace algotest {

namespace {

// Turns the polygon into horizontal spans with an edge list. Each edge is stored lower end first,
// and the edges are sorted by lower y. A loop then walks the lines y, y + step and so on. At each
// line it adds the edges whose lower y has been reached and drops those whose upper y has. It then
// interpolates each active edge's x at the line and pairs the active edges left to right into
// spans. ScanEdge holds one edge's end points plus currentX, which the loop overwrites on every
// line.
struct ScanEdge {
  float lowerY;
  float upperY;
  float lowerX;
  float upperX;
  float currentX;
};

}  // namespace

std::vector<ScanlineSegment> ImagePolygon::generateScanlines(float step, bool align, float offset) const {
  std::vector<ScanlineSegment> segments;
  const size_t count = vertices.size();
  // With no vertices there are no edges and no spans.
  if (count == 0) {
    return segments;
  }
  ALGOTEST_ASSERT(step > 0);

  std::vector<ScanEdge> edges;
  edges.reserve(count);
  float minY = static_cast<float>(vertices[0].y);
  float maxY = minY;
  for (size_t i = 0; i < count; ++i) {
    // Edge i runs from the previous vertex (the last one for i = 0) to vertex i, so the closing
    // edge is included and count vertices give count edges.
    const vect2<int>& from = vertices[i == 0 ? count - 1 : i - 1];
    const vect2<int>& to = vertices[i];
    // Horizontal edges are kept, but they enter and leave the active list on the same line, before
    // interpolation, so they never divide by zero.
    const bool fromIsLower = from.y <= to.y;
    const vect2<int>& lower = fromIsLower ? from : to;
    const vect2<int>& upper = fromIsLower ? to : from;
    edges.push_back({static_cast<float>(lower.y), static_cast<float>(upper.y), static_cast<float>(lower.x),
                     static_cast<float>(upper.x), static_cast<float>(lower.x)});
    // The y range only sizes the reservation below.
    minY = std::min(minY, static_cast<float>(to.y));
    maxY = std::max(maxY, static_cast<float>(to.y));
  }
  // Ties keep the edge order, so equal inputs always give the same pairing.
  std::stable_sort(edges.begin(), edges.end(), [](const ScanEdge& a, const ScanEdge& b) {
    return static_cast<int>(a.lowerY) < static_cast<int>(b.lowerY);
  });

  // After the sort the first edge has the smallest lower y.
  float y = edges.front().lowerY;
  if (align) {
    // Example: y 4, offset 0.5 and step 2 give floor(3.5 / 2) = 1, so the first line is 2.5.
    y = static_cast<float>(offset + step * std::floor((static_cast<double>(y) - offset) / step));
  }
  segments.reserve(2 * static_cast<size_t>((maxY - minY) / step) + 2);

  std::vector<ScanEdge*> active;
  active.reserve(count);
  size_t nextToAdd = 0;
  for (;; y += step) {
    // The edges are sorted by lower y, so one cursor is enough to add them in order.
    while (nextToAdd < count && edges[nextToAdd].lowerY <= y) {
      active.push_back(&edges[nextToAdd++]);
    }
    std::erase_if(active, [y](const ScanEdge* edge) { return edge->upperY <= y; });
    if (nextToAdd == count && active.empty()) {
      break;
    }
    for (ScanEdge* edge : active) {
      // Here lowerY <= y < upperY, so u lies in [0, 1) and the denominator is positive.
      const float u = (y - edge->lowerY) / (edge->upperY - edge->lowerY);
      edge->currentX = edge->lowerX * (1 - u) + edge->upperX * u;
    }
    const auto byCurrentX = [](const ScanEdge* a, const ScanEdge* b) { return a->currentX < b->currentX; };
    // Crossing edges change their left-to-right order; the re-sort runs only when that happens.
    if (!std::is_sorted(active.begin(), active.end(), byCurrentX)) {
      std::sort(active.begin(), active.end(), byCurrentX);
    }
    for (size_t i = 0; i + 1 < active.size(); i += 2) {
      segments.push_back({active[i]->currentX, y, active[i + 1]->currentX - active[i]->currentX});
    }
  }
  return segments;
}

}  // namespace algotest
