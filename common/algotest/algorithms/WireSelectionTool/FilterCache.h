// Filters shared by the searches of one wire algorithm, built once per angle, width and kind.
#pragma once

#include <atomic>
#include <map>
#include <tuple>

#include "algotest/algorithms/WireSelectionTool/FilterMatrix16.h"
#include "algotest/sysutils/TMutex.h"
#include "algotest/sysutils/ref_ptr.h"

namespace FindWires {

// The kinds of filter a search asks for; also the values of the parameter use_edge_filter.
enum EFilterType : int {
  KWireFilter = 0,
  KEdgeFilter = 1,
};

// A new filter of the kind; a kind other than the two aborts the process.
FilterMatrix16* createFilter(EFilterType type, int angle, float width);

// The filters of one wire algorithm, keyed by angle bucket, width in quarter pixels and kind. The
// two directions of a beam search ask for filters from two threads; a timed lock serialises them,
// and a lock not taken within 15 s throws the deadlock exception instead of hanging the editor.
class FilterCache {
 public:
  explicit FilterCache(int angleStep) : m_angle_step(angleStep) {}
  FilterCache(const FilterCache&) = delete;
  FilterCache& operator=(const FilterCache&) = delete;

  // The shared filter for the angle's bucket and the width rounded to quarter pixels, built on first
  // use at the bucket's angle and the rounded width. Valid until clear() or the cache's end.
  FilterMatrix16* getFilter(EFilterType type, int angle, float width);
  // Drops every filter; the lookup counts stay.
  void clear();

  // Lookups answered with a filter already built, and lookups that built one, since the cache was made.
  long hitCount() const { return m_hits.load(std::memory_order_relaxed); }
  long missCount() const { return m_misses.load(std::memory_order_relaxed); }

 private:
  friend class FilterCacheTestApi;

  // Angle bucket, width in quarter pixels, kind.
  using Key = std::tuple<int, int, int>;

  static constexpr int KLockTimeoutMs = 15000;

  sysutils::TMutex m_mutex;
  // Only tests shorten it, to provoke a time-out.
  int m_lock_timeout_ms = KLockTimeoutMs;
  int m_angle_step;
  std::atomic<long> m_hits{0};
  std::atomic<long> m_misses{0};
  std::map<Key, ref_ptr<FilterMatrix16>> m_filters;
};

}  // namespace FindWires
