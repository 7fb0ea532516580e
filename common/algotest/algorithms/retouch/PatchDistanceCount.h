// A running count of the patch distances object removal computes, for measuring the search's work.
#pragma once

#include <cstdint>

namespace retouch {

// Each thread counts in its own variable, so the count adds no contention to the parallel passes;
// a thread's count joins the shared total when the thread ends.
class PatchDistanceCount {
 public:
  static void add() { ++t_local.count; }
  // The distances computed so far by every thread that has ended, plus the calling thread's.
  static uint64_t total();

 private:
  struct ThreadCount {
    uint64_t count = 0;
    ~ThreadCount();
  };
  static thread_local ThreadCount t_local;
};

}  // namespace retouch
