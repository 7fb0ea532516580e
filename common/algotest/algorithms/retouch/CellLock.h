// The one-byte lock of a cell of the patch grid.
#pragma once

#include <atomic>
#include <thread>

namespace retouch {

// Held only while a few fields of one cell are read or written, so a waiter spins briefly and then
// yields its CPU in case the holder was preempted. A grid holds one per cell: a mutex there would
// be forty times larger and cost more to take than the copy it guards.
class CellLock {
 public:
  void lock() {
    for (int spins = 0; m_held.test_and_set(std::memory_order_acquire); ++spins) {
      if (spins >= KSpinsBeforeYield) std::this_thread::yield();
    }
  }
  void unlock() { m_held.clear(std::memory_order_release); }

 private:
  static constexpr int KSpinsBeforeYield = 64;
  std::atomic_flag m_held;
};

}  // namespace retouch
