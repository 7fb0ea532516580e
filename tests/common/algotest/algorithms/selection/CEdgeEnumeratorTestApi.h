// Test-only view of the outline tracer's hole flags and direction labels.
#pragma once

#include "algotest/algorithms/selection/CEdgeEnumerator.h"

namespace image_algorithm {

class CEdgeEnumeratorTestApi {
 public:
  static bool isHole(const CEdgeEnumerator& enumerator, int outline) { return enumerator.m_holes.at(outline); }
  static int storedDirection(const CEdgeEnumerator& enumerator, int x, int y) {
    return enumerator.m_directions.at(enumerator.offsetOf(x, y));
  }
};

}  // namespace image_algorithm
