// A running count of the patch distances object removal computes, for measuring the search's work.
#pragma once

#include <atomic>
#include <cstdint>

namespace retouch {

// Each thread counts in a slot of its own, on a cache line of its own, so the count adds no
// contention to the parallel passes. Only the owning thread writes a slot (no locked instruction);
// the total reads every slot, so the pool's workers, which never end, are counted as they go.
class PatchDistanceCount {
 public:
  static void add() {
    std::atomic<uint64_t>& count = slot();
    count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  // The distances computed so far by every thread.
  static uint64_t total();

 private:
  // The calling thread's slot, made on its first count.
  static std::atomic<uint64_t>& slot();
};

}  // namespace retouch
