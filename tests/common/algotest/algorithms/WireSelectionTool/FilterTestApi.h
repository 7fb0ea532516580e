// Test access to the filters a cache holds.
#pragma once

#include "algotest/algorithms/WireSelectionTool/FilterCache.h"

namespace FindWires {

class FilterCacheTestApi {
 public:
  static size_t size(const FilterCache& cache) { return cache.m_filters.size(); }
  // The lock that serialises lookups, for holding it from a test thread.
  static const sysutils::TMutex& mutex(const FilterCache& cache) { return cache.m_mutex; }
  // Makes a lookup give up after timeoutMs instead of 15 s.
  static void setLockTimeout(FilterCache& cache, int timeoutMs) { cache.m_lock_timeout_ms = timeoutMs; }
};

}  // namespace FindWires
