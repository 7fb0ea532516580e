// Chunking, joining and per-worker random seeding of the thread runner.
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

TEST(RunForThreads, SplitsTheRangeIntoContiguousChunks) {
  EXPECT_EQ(chunksOf(3, 0, 10), (Chunks{{0, 3}, {3, 6}, {6, 10}}));
  // More threads than indices: some chunks are empty, none is lost.
  EXPECT_EQ(chunksOf(4, 5, 7), (Chunks{{5, 5}, {5, 6}, {6, 6}, {6, 7}}));
  EXPECT_EQ(chunksOf(1, 2, 9), (Chunks{{2, 9}}));
}

TEST(RunForThreads, OneThreadRunsOnTheCaller) {
  std::thread::id ranOn;
  sysutils::runForThreads(1, 0, 5, [&](int, int) { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(RunForThreads, EveryIndexIsVisitedOnceAndAllWorkersAreJoined) {
  std::vector<std::atomic<int>> visits(1000);
  sysutils::runForThreads(0, 0, 1000, [&](int from, int to) {
    for (int i = from; i < to; ++i) visits[i]++;
  });
  for (const auto& count : visits) ASSERT_EQ(count.load(), 1);
}

TEST(RunForThreads, WorkersDrawReproducibleNumbersFromTheCallersSeed) {
  auto drawPerWorker = [] {
    std::mutex mutex;
    std::map<int, int> firstDraw;
    sysutils::seedRandom(7);
    sysutils::runForThreads(4, 0, 4, [&](int from, int) {
      const int value = sysutils::random();
      std::lock_guard<std::mutex> lock(mutex);
      firstDraw[from] = value;
    });
    return firstDraw;
  };
  const std::map<int, int> first = drawPerWorker();
  EXPECT_EQ(drawPerWorker(), first);
  EXPECT_NE(first.at(0), first.at(1));
}

}  // namespace
