// The engine's per-thread random generator.
#include "algotest/sysutils/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

// Takes count values in order from the calling thread's generator.
std::vector<int> draw(int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(sysutils::random());
  return values;
}

// Reseeding with 42 replays the same 1000 values. Each lies in [0, KRandomMax], and more than 990
// differ.
TEST(Random, SameSeedSameSequenceWithinRange) {
  sysutils::seedRandom(42);
  const std::vector<int> first = draw(1000);
  sysutils::seedRandom(42);
  EXPECT_EQ(draw(1000), first);
  for (int value : first) {
    ASSERT_GE(value, 0);
    ASSERT_LE(value, sysutils::KRandomMax);
  }
  EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 990u);
}

// Seeding and drawing on another thread leave this thread's generator where the reseed put it.
TEST(Random, EachThreadHasItsOwnState) {
  sysutils::seedRandom(7);
  const std::vector<int> expected = draw(100);
  sysutils::seedRandom(7);
  // Another thread drawing in between does not disturb this thread's sequence.
  std::thread([] { draw(500); }).join();
  EXPECT_EQ(draw(100), expected);
}

// The starter's seed 3 fixes workerSeed, and each worker seeds from it and its index. Two whole
// runs must match, while workers with different indices differ. Each worker writes only its own
// slot of results, so no lock is needed.
TEST(Random, WorkersSeededFromTheStarterAreReproducibleAndDistinct) {
  auto runWorkers = [] {
    sysutils::seedRandom(3);
    const uint64_t workerSeed = sysutils::drawWorkerSeed();
    std::vector<std::vector<int>> results(4);
    std::vector<std::thread> workers;
    for (int index = 0; index < 4; ++index) {
      workers.emplace_back([&, index] {
        sysutils::seedWorkerRandom(workerSeed, index);
        results[index] = draw(50);
      });
    }
    for (auto& worker : workers) worker.join();
    return results;
  };
  const auto first = runWorkers();
  EXPECT_EQ(runWorkers(), first);
  EXPECT_NE(first[0], first[1]);
  EXPECT_NE(first[2], first[3]);
}

}  // namespace
