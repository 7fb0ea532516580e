// Running a body over contiguous chunks of an index range, one worker thread per chunk.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "algotest/sysutils/Random.h"
#include "algotest/sysutils/SysUtils.h"

namespace sysutils {

// Splits [from, to) into `threads` contiguous chunks [from + t * n / threads, from + (t + 1) * n / threads)
// (n = to - from; 0 threads means one per available CPU), runs body(chunkFrom, chunkTo) for each on a
// thread of its own and joins them all before returning. With one thread the caller runs
// body(from, to) itself. Worker t seeds its random generator from a seed drawn on the calling thread
// and t, so a run started from a seeded thread draws the same numbers every time.
template <class Body>
void runForThreads(int threads, int from, int to, Body&& body) {
  if (threads == 0) threads = getOptimalParallelThreads();
  if (threads <= 1) {
    body(from, to);
    return;
  }
  const uint64_t seed = drawWorkerSeed();
  const int64_t count = static_cast<int64_t>(to) - from;
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(threads));
  for (int t = 0; t < threads; ++t) {
    const int chunkFrom = from + static_cast<int>(t * count / threads);
    const int chunkTo = from + static_cast<int>((t + 1) * count / threads);
    workers.emplace_back([&body, seed, t, chunkFrom, chunkTo] {
      seedWorkerRandom(seed, t);
      body(chunkFrom, chunkTo);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace sysutils
