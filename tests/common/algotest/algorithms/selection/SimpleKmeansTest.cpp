// k-means clustering of colours.
#include "algotest/algorithms/selection/SimpleKmeans.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "algotest/sysutils/Random.h"

namespace image_algorithm {
namespace {

using Colour = std::array<unsigned char, 3>;

// One label per input sample, plus the compactness returned by simple_kmeans.
struct Clustering {
  std::vector<int> labels;
  double compactness;
};

// samples holds pointers into colours, so colours must outlive the call. simple_kmeans hands back
// a newly allocated labels array through the reference, which owner frees with delete[] after it
// is copied into the result.
Clustering cluster(const std::vector<Colour>& colours, int k, int maxIterations = 10, int attempts = 0) {
  std::vector<const unsigned char*> samples;
  for (const Colour& colour : colours) {
    samples.push_back(colour.data());
  }
  int* labels = nullptr;
  const double compactness =
      simple_kmeans(samples.data(), static_cast<int>(samples.size()), k, labels, maxIterations, attempts);
  const std::unique_ptr<int[]> owner(labels);
  return {std::vector<int>(labels, labels + colours.size()), compactness};
}

// Compactness here is the sum of squared channel distances to the centre. For example, {10, 10,
// 10} against (3, 3, 2) adds 49 + 49 + 64.
TEST(SimpleKmeansTest, OneClusterHoldsEverySampleAroundTheTruncatedMean) {
  const std::vector<Colour> colours = {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {10, 10, 10}};
  const Clustering result = cluster(colours, 1);
  EXPECT_EQ(result.labels, std::vector<int>(4, 0));
  // Mean (13 / 4, 14 / 4, 10 / 4) truncated to (3, 3, 2).
  EXPECT_DOUBLE_EQ(result.compactness, (9 + 9 + 4) + (0 + 9 + 4) + (9 + 1 + 4) + (49 + 49 + 64));
}

// Samples are interleaved, so sample i belongs to group i % 3. Each group flips one channel
// between two adjacent values, and labels are compared against the first sample of each group.
TEST(SimpleKmeansTest, SeparatedGroupsEachGetAClusterOfTheirOwn) {
  std::vector<Colour> colours;
  for (int i = 0; i < 20; ++i) {
    colours.push_back({static_cast<unsigned char>(10 + i % 2), 10, 10});
    colours.push_back({200, static_cast<unsigned char>(200 + i % 2), 200});
    colours.push_back({10, 200, static_cast<unsigned char>(10 + i % 2)});
  }
  // Several seeds are used so the result cannot depend on the random starting centres.
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    sysutils::seedRandom(seed);
    const Clustering result = cluster(colours, 3);
    std::set<int> used;
    for (size_t i = 0; i < colours.size(); ++i) {
      EXPECT_EQ(result.labels[i], result.labels[i % 3]) << "seed " << seed << " sample " << i;
      used.insert(result.labels[i]);
    }
    EXPECT_EQ(used.size(), 3u) << "seed " << seed;
    // Each group's centre truncates to its lower value: 10 samples 1 away.
    EXPECT_DOUBLE_EQ(result.compactness, 30) << "seed " << seed;
  }
}

// Five clusters for two distinct colours leaves at least three clusters empty. Compactness must
// still be 0 and equal colours must share a label, whatever the seed.
TEST(SimpleKmeansTest, MoreClustersThanColoursLeavesEmptyClustersOutOfTheWay) {
  const std::vector<Colour> colours = {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}};
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    sysutils::seedRandom(seed);
    const Clustering result = cluster(colours, 5);
    EXPECT_EQ(result.compactness, 0.0) << "seed " << seed;
    EXPECT_EQ(result.labels[0], result.labels[2]);
    EXPECT_EQ(result.labels[0], result.labels[4]);
    EXPECT_EQ(result.labels[1], result.labels[3]);
    EXPECT_NE(result.labels[0], result.labels[1]);
  }
}

TEST(SimpleKmeansTest, TheSameSeedGivesTheSameClusteringAndNoSamplesGiveNone) {
  std::vector<Colour> colours;
  // Seed 7 only generates the 300 random colours. Reseeding with 11 before each clustering makes
  // the two runs start from the same random state.
  sysutils::seedRandom(7);
  for (int i = 0; i < 300; ++i) {
    colours.push_back({static_cast<unsigned char>(sysutils::random() % 256),
                       static_cast<unsigned char>(sysutils::random() % 256),
                       static_cast<unsigned char>(sysutils::random() % 256)});
  }
  sysutils::seedRandom(11);
  const Clustering first = cluster(colours, 5, 10, 3);
  sysutils::seedRandom(11);
  const Clustering second = cluster(colours, 5, 10, 3);
  EXPECT_EQ(first.labels, second.labels);
  EXPECT_EQ(first.compactness, second.compactness);

  // With no samples the compactness is 0 and cluster copies no labels.
  EXPECT_EQ(cluster({}, 5).compactness, 0.0);
}

}  // namespace
}  // namespace image_algorithm
