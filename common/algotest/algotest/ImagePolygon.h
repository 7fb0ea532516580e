// A closed polygon of integer vertices and its horizontal scanlines.
#pragma once

#include <vector>

#include "algotest/algotest/ScanlineSegment.h"
#include "algotest/mathutils/vect.h"

namespace algotest {

// An ordered list of vertices, implicitly closed (the last vertex connects back to the first).
// Brush editing turns such polygons into selection runs through generateScanlines.
struct ImagePolygon {
  std::vector<vect2<int>> vertices;

  // The interior spans on the horizontal lines spaced step apart, ordered by y, then by x.
  // The first line is at the smallest vertex y; with align it moves down onto the grid
  // offset + k * step. Edges follow the half-open rule: an edge covers lower y <= line < upper y.
  std::vector<ScanlineSegment> generateScanlines(float step, bool align, float offset) const;
};

}  // namespace algotest
