// The per-thread slots of the patch distance count and their total.
#include "algotest/algorithms/retouch/PatchDistanceCount.h"

#include <deque>
#include <mutex>

namespace retouch {
namespace {

struct alignas(64) Slot {
  std::atomic<uint64_t> count{0};
};

// Slots are never removed: an ended thread's count stays in the total.
std::mutex g_slots_mutex;
std::deque<Slot> g_slots;

}  // namespace

std::atomic<uint64_t>& PatchDistanceCount::slot() {
  thread_local std::atomic<uint64_t>* t_slot = [] {
    const std::lock_guard<std::mutex> lock(g_slots_mutex);
    return &g_slots.emplace_back().count;
  }();
  return *t_slot;
}

uint64_t PatchDistanceCount::total() {
  const std::lock_guard<std::mutex> lock(g_slots_mutex);
  uint64_t sum = 0;
  for (const Slot& s : g_slots) sum += s.count.load(std::memory_order_relaxed);
  return sum;
}

}  // namespace retouch
