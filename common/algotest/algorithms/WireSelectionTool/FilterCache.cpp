// Lookup and lazy building of the shared wire filters.
#include "algotest/algorithms/WireSelectionTool/FilterCache.h"

#include <cstdlib>

#include "algotest/algorithms/WireSelectionTool/EdgeFilter.h"
#include "algotest/algorithms/WireSelectionTool/WireFilter.h"

namespace FindWires {

// A value outside the two kinds falls out of the switch to the abort; getFilter holds the new
// object in a ref_ptr.
FilterMatrix16* createFilter(EFilterType type, int angle, float width) {
  switch (type) {
    case KWireFilter:
      return new WireFilter(angle, width);
    case KEdgeFilter:
      return new EdgeFilter(angle);
  }
  std::abort();
}

FilterMatrix16* FilterCache::getFilter(EFilterType type, int angle, float width) {
  // With an angle step of 5, angles 3 to 7 land in bucket 1 and are built at 5 degrees; a width of
  // 1.3 gives 5 quarters and is built as 1.25.
  const int bucket = (angle + m_angle_step / 2) / m_angle_step;
  const int quarters = static_cast<int>(width * 4.0f + 0.5f);
  // The lock spans both the lookup and the build, so two threads asking for one key get the same
  // filter and only one of them builds it.
  sysutils::TSync lock(m_mutex, m_lock_timeout_ms, __FILE__, __LINE__);
  const Key key{bucket, quarters, type};
  auto found = m_filters.find(key);
  if (found != m_filters.end()) {
    m_hits.fetch_add(1, std::memory_order_relaxed);
    return found->second.get();
  }
  m_misses.fetch_add(1, std::memory_order_relaxed);
  // Built before it is inserted, so a failed build leaves no empty entry behind.
  ref_ptr<FilterMatrix16> filter(createFilter(type, bucket * m_angle_step, static_cast<float>(quarters) * 0.25f));
  m_filters.emplace(key, filter);
  return filter.get();
}

void FilterCache::clear() {
  sysutils::TSync lock(m_mutex, m_lock_timeout_ms, __FILE__, __LINE__);
  m_filters.clear();
}

}  // namespace FindWires
