// Running a body over contiguous chunks of an index range on the shared worker threads.
#pragma once

#include <algorithm>
#include <cstdint>

#include "algotest/sysutils/Random.h"
#include "algotest/sysutils/SysUtils.h"
#include "algotest/sysutils/WorkerPool.h"

namespace sysutils {

// Chunks per thread: enough that threads which start late or are slowed by other processes leave
// their remaining chunks to the others, few enough that handing one out stays cheap.
constexpr int KChunksPerThread = 4;

// Splits [from, to) into min(n, threads * KChunksPerThread) contiguous chunks
// [from + c * n / chunks, from + (c + 1) * n / chunks) (n = to - from, at least one chunk; 0
// threads means one per available CPU) and runs body(chunkFrom, chunkTo) for each on the calling
// thread and up to threads - 1 workers of the shared pool, returning when all have ended. With one
// thread the caller runs body(from, to) itself. Chunk c seeds the random generator of the thread
// running it from a seed drawn on the calling thread and c, so a run started from a seeded thread
// draws the same numbers in each chunk whichever thread runs it; the caller's own generator is left
// as it was after that one draw.
template <class Body>
void runForThreads(int threads, int from, int to, Body&& body) {
  if (threads == 0) threads = getOptimalParallelThreads();
  if (threads <= 1) {
    body(from, to);
    return;
  }
  const uint64_t seed = drawWorkerSeed();
  const int64_t count = static_cast<int64_t>(to) - from;
  const int chunks = static_cast<int>(std::clamp<int64_t>(count, 1, static_cast<int64_t>(threads) * KChunksPerThread));
  const KeptRandomState callerRandom;
  WorkerPool::shared().run(threads, chunks, [&body, seed, from, count, chunks](int c) {
    seedWorkerRandom(seed, c);
    body(from + static_cast<int>(c * count / chunks), from + static_cast<int>((c + 1) * count / chunks));
  });
}

}  // namespace sysutils
