// The shared total of the per-thread patch distance counts.
#include "algotest/algorithms/retouch/PatchDistanceCount.h"

#include <atomic>

namespace retouch {
namespace {

std::atomic<uint64_t> g_ended_threads_count{0};

}  // namespace

thread_local PatchDistanceCount::ThreadCount PatchDistanceCount::t_local;

PatchDistanceCount::ThreadCount::~ThreadCount() { g_ended_threads_count.fetch_add(count, std::memory_order_relaxed); }

uint64_t PatchDistanceCount::total() {
  return g_ended_threads_count.load(std::memory_order_relaxed) + t_local.count;
}

}  // namespace retouch
