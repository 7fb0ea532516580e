// Test access to the filters a cache holds.
#pragma once

#include "algotest/algorithms/WireSelectionTool/FilterCache.h"

namespace FindWires {

class FilterCacheTestApi {
 public:
  static size_t size(const FilterCache& cache) { return cache.m_filters.size(); }
};

}  // namespace FindWires
