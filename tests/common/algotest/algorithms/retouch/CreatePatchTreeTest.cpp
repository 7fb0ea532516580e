// The run's candidate tree: which positions become candidates, and how well the tree answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "CPatchSearchTreeTestApi.h"
#include "SmallImageRun.h"
#include "algotest/algorithms/retouch/CPatchSearchTree.h"

namespace {

using image::TPatch;
using retouch::CPatchSearchTree;
using retouch::CPatchSearchTreeTestApi;
using namespace retouch_test;

std::unique_ptr<CPatchSearchTree> treeOver(SmallImageRun& run, int x0, int y0, int x1, int y1) {
  run.buildMask();
  return std::unique_ptr<CPatchSearchTree>(run.impl.createPatchTree(x0, y0, x1, y1));
}

TEST(CreatePatchTree, LargeAreasAreThinnedToAboutOneInThree) {
  // 200 x 200 positions: A = 199 * 199, below 80,000, so every position is a candidate.
  SmallImageRun small(periodicImage(206, 206, 9));
  EXPECT_EQ(CPatchSearchTreeTestApi::candidateCount(*treeOver(small, -50, -50, 300, 300)), 200 * 200);
  // 300 x 300 positions: A = 299 * 299.
  SmallImageRun large(periodicImage(306, 306, 9));
  sysutils::seedRandom(8);
  const int count = CPatchSearchTreeTestApi::candidateCount(*treeOver(large, 0, 0, 299, 299));
  EXPECT_NEAR(count, 300 * 300 / 3, 900);
}

TEST(CreatePatchTree, OnlyPatchesWithKnownSurroundingsFarFromProhibitedPixelsAreCandidates) {
  const ImagePtr image = periodicImage(60, 60, 9);
  markBox(*image, 20, 20, 21, 21);
  markBox(*image, 50, 5, 51, 6, 250);
  SmallImageRun run(image);
  // Positions 0..53 in each direction, less the 15 x 15 block of contexts that reach the hole
  // (corners 10..24) and the corners whose 11 x 11 square reaches the prohibited pixel (x 42..52,
  // y 0..7, clipped at the top).
  const int expected = 54 * 54 - 15 * 15 - 11 * 8;
  EXPECT_EQ(CPatchSearchTreeTestApi::candidateCount(*treeOver(run, 0, 0, 100, 100)), expected);
}

TEST(CreatePatchTree, AGuideLineKeepsCandidatesNearIt) {
  SmallImageRun run(periodicImage(200, 200, 9), 2);
  // In region pixels at factor 2: the line y = 100 of the downscaled image.
  run.params.guide_points = {{0, 200}, {100, 200}, {400, 200}};
  // Centres (x + 3, y + 3) within 40 pixels: y from 57 to 137, x from 0 to 193.
  EXPECT_EQ(CPatchSearchTreeTestApi::candidateCount(*treeOver(run, 0, 0, 300, 300)), 81 * 194);
}

// The run's own tree over a photo with a hole, against a brute-force search over the same
// candidates: the share of distinct positions answered with the true minimum.
TEST(CreatePatchTree, AnswersMatchABruteForceSearchAtMostPositions) {
  const int w = 160, h = 120;
  sysutils::seedRandom(21);
  const ImagePtr image = makeImage(w, h, [](int x, int y) {
    const int texture = static_cast<int>(40 * std::sin(x * 0.7) * std::cos(y * 0.45));
    const int noise = sysutils::random() % 13 - 6;
    return Rgba{std::clamp(90 + x / 2 + texture + noise, 0, 255), std::clamp(70 + y + noise, 0, 255),
                std::clamp(140 - texture + noise, 0, 255), 255};
  });
  markBox(*image, 60, 40, 100, 80);
  SmallImageRun run(image, 1);
  const std::unique_ptr<CPatchSearchTree> tree = treeOver(run, 0, 0, w, h);
  std::vector<TPatch> candidates;
  for (int y = 0; y + 7 <= h; ++y)
    for (int x = 0; x + 7 <= w; ++x)
      if (retouch::isTreeCandidateMask(*run.impl.mask()(x, y))) candidates.emplace_back(x, y);
  ASSERT_EQ(static_cast<int>(candidates.size()), CPatchSearchTreeTestApi::candidateCount(*tree));

  int queries = 0, exact = 0;
  for (int y = 0; y + 7 <= h; y += 3) {
    for (int x = 0; x + 7 <= w; x += 3) {
      const TPatch query(x, y);
      int32_t best = CPatchSearchTree::KInitialBound;
      for (TPatch c : candidates) best = std::min(best, run.impl.getPatchSqrDistance(c, query, best));
      const TPatch answer = tree->FindImageReference(query);
      const int32_t d = answer.isNone() ? CPatchSearchTree::KInitialBound
                                        : run.impl.getPatchSqrDistance(answer, query, CPatchSearchTree::KInitialBound);
      ASSERT_GE(d, best);
      ++queries;
      exact += d == best;
    }
  }
  std::printf("run's tree: minimum found at %d of %d distinct positions (%.1f%%)\n", exact, queries,
              100.0 * exact / queries);
  EXPECT_GT(exact, queries / 2);
}

}  // namespace
