// Test access to the filter cache a tap algorithm owns.
#pragma once

#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"

namespace FindWires {

class FindWireByTapAlgorithmTestApi {
 public:
  static FilterCache& cache(FindWireByTapAlgorithm& algorithm) { return algorithm.m_cache; }
};

}  // namespace FindWires
