// Chunking, balancing and per-chunk random seeding of the thread runner.
#include "algotest/sysutils/RunForThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "algotest/sysutils/Random.h"

namespace {

using Chunks = std::vector<std::pair<int, int>>;

Chunks chunksOf(int threads, int from, int to) {
  std::mutex mutex;
  Chunks chunks;
  sysutils::runForThreads(threads, from, to, [&](int chunkFrom, int chunkTo) {
    std::lock_guard<std::mutex> lock(mutex);
    chunks.emplace_back(chunkFrom, chunkTo);
  });
  std::sort(chunks.begin(), chunks.end());
  return chunks;
}

TEST(RunForThreads, SplitsTheRangeIntoContiguousChunksSeveralPerThread) {
  // 2 threads: 8 chunks of 100 / 8.
  EXPECT_EQ(chunksOf(2, 0, 100),
            (Chunks{{0, 12}, {12, 25}, {25, 37}, {37, 50}, {50, 62}, {62, 75}, {75, 87}, {87, 100}}));
  // Fewer indices than chunks: one chunk per index, none empty, none lost.
  EXPECT_EQ(chunksOf(4, 5, 8), (Chunks{{5, 6}, {6, 7}, {7, 8}}));
  EXPECT_EQ(chunksOf(3, 4, 4), (Chunks{{4, 4}}));
  EXPECT_EQ(chunksOf(1, 2, 9), (Chunks{{2, 9}}));
}

TEST(RunForThreads, OneThreadRunsOnTheCaller) {
  std::thread::id ranOn;
  sysutils::runForThreads(1, 0, 5, [&](int, int) { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(RunForThreads, EveryIndexIsVisitedOnceBeforeTheRunReturns) {
  std::vector<std::atomic<int>> visits(1000);
  sysutils::runForThreads(0, 0, 1000, [&](int from, int to) {
    for (int i = from; i < to; ++i) visits[i]++;
  });
  for (const auto& count : visits) ASSERT_EQ(count.load(), 1);
}

// Each chunk draws from its own seed whichever thread runs it, and the caller goes on drawing as
// if it had not run any chunk itself.
TEST(RunForThreads, ChunksDrawReproducibleNumbersFromTheCallersSeed) {
  auto drawPerChunk = [](int& callerNext) {
    std::mutex mutex;
    std::map<int, int> firstDraw;
    sysutils::seedRandom(7);
    sysutils::runForThreads(4, 0, 16, [&](int from, int) {
      const int value = sysutils::random();
      std::lock_guard<std::mutex> lock(mutex);
      firstDraw[from] = value;
    });
    callerNext = sysutils::random();
    return firstDraw;
  };
  int callerNext = 0;
  const std::map<int, int> first = drawPerChunk(callerNext);
  int callerNextAgain = 0;
  EXPECT_EQ(drawPerChunk(callerNextAgain), first);
  EXPECT_EQ(callerNextAgain, callerNext);
  EXPECT_NE(first.at(0), first.at(1));

  sysutils::seedRandom(7);
  sysutils::drawWorkerSeed();
  EXPECT_EQ(sysutils::random(), callerNext) << "the run takes one draw from the caller's generator";
}

}  // namespace
