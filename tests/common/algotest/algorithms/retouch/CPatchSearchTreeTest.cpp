// The candidate tree: splitting, caching, exclusions, and its answers against a brute-force search.
#include "algotest/algorithms/retouch/CPatchSearchTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CPatchSearchTreeTestApi.h"
#include "SmallImageRun.h"

namespace {

using image::TPatch;
using retouch::CPatchSearchTree;
using retouch::CPatchSearchTreeTestApi;
using retouch::RetouchAlgorithmImpl;
using namespace retouch_test;

// With no candidate added, both the plain query and the query with an empty exclusion list find
// nothing, even after BranchAll.
TEST(CPatchSearchTree, AnEmptyTreeAnswersNone) {
  SmallImageRun run(noiseImage(40, 40, 1));
  CPatchSearchTree tree(run.impl, 40 * 40);
  tree.BranchAll(3);
  std::vector<TPatch> excluded;
  EXPECT_TRUE(tree.FindImageReference(TPatch(10, 10)).isNone());
  EXPECT_TRUE(tree.FindImageReference(TPatch(20, 5), excluded).isNone());
}

TEST(CPatchSearchTree, CandidatesTooCloseToTheQueryAreNeverAnswersAndTheSearchIsRepeated) {
  SmallImageRun run(noiseImage(60, 40, 2));
  CPatchSearchTree tree(run.impl, 60 * 40);
  // At factor 1 a spatial term of 48 or less (6 pixels in one direction) rules a candidate out.
  tree.AddImageReference(TPatch(16, 10));
  tree.AddImageReference(TPatch(10, 16));
  tree.AddImageReference(TPatch(14, 14));
  // All three candidates lie within that range of (10, 10), so the query has no answer, and the
  // failed search leaves no cache entry for the position (-1).
  EXPECT_TRUE(tree.FindImageReference(TPatch(10, 10)).isNone());
  EXPECT_EQ(CPatchSearchTreeTestApi::cached(tree, TPatch(10, 10)), -1);

  // A far candidate added later is found on a repeated query, because the earlier miss was not
  // stored.
  tree.AddImageReference(TPatch(40, 20));
  EXPECT_EQ(tree.FindImageReference(TPatch(10, 10)), TPatch(40, 20));
}

TEST(CPatchSearchTree, ALeafSplitsWhenItsTwentiethCandidateArrives) {
  SmallImageRun run(flatImage(80, 40, {90, 90, 90, 255}));
  CPatchSearchTree tree(run.impl, 80 * 40);
  // Nineteen candidates along row 5, three pixels apart (x = 2, 5, ..., 56), still fit the root
  // leaf; the twentieth at x = 59 makes it split.
  for (int i = 0; i < 19; ++i) tree.AddImageReference(TPatch(2 + 3 * i, 5));
  EXPECT_TRUE(CPatchSearchTreeTestApi::rootIsLeaf(tree));
  tree.AddImageReference(TPatch(2 + 3 * 19, 5));
  ASSERT_FALSE(CPatchSearchTreeTestApi::rootIsLeaf(tree));
  // Identical colours: only the position can separate the candidates.
  EXPECT_EQ(CPatchSearchTreeTestApi::rootSplitFeature(tree), 0);
}

TEST(CPatchSearchTree, CandidatesThatCannotBeSeparatedDoubleTheLeafCapacity) {
  SmallImageRun run(flatImage(40, 40, {90, 90, 90, 255}));
  CPatchSearchTree tree(run.impl, 40 * 40);
  // Twenty identical positions give no feature to split on, so the root stays a leaf and its
  // capacity goes from 20 to 40; BranchAll then does not split it either.
  for (int i = 0; i < 20; ++i) tree.AddImageReference(TPatch(12, 12));
  EXPECT_TRUE(CPatchSearchTreeTestApi::rootIsLeaf(tree));
  EXPECT_EQ(CPatchSearchTreeTestApi::rootCapacity(tree), 40);
  tree.BranchAll(3);
  EXPECT_TRUE(CPatchSearchTreeTestApi::rootIsLeaf(tree));
}

TEST(CPatchSearchTree, ACachedPositionIsAnsweredWithoutTheExclusions) {
  SmallImageRun run(noiseImage(60, 40, 3));
  CPatchSearchTree tree(run.impl, 60 * 40);
  tree.AddImageReference(TPatch(40, 20));
  const TPatch query(10, 10);
  ASSERT_EQ(tree.FindImageReference(query), TPatch(40, 20));
  // (42, 18) is within 6 pixels of the only candidate in both axes, so it would exclude it; the
  // cached answer for (10, 10) is still returned.
  std::vector<TPatch> excluded{TPatch(42, 18)};
  EXPECT_EQ(tree.FindImageReference(query, excluded), TPatch(40, 20));
  // A position not asked before applies them.
  EXPECT_TRUE(tree.FindImageReference(TPatch(10, 12), excluded).isNone());
}

// Brute force over the same candidates with the same distance service and bound.
struct Nearest {
  // The search starts from the tree's own bound, so a candidate counts only if its distance is
  // strictly below it; otherwise patch stays default-constructed.
  int32_t distance = CPatchSearchTree::KInitialBound;
  TPatch patch;
};

// A candidate is excluded when it lies within 6 pixels of some exclusion in both x and y; a null
// list excludes nothing.
bool excludedBy(TPatch candidate, const std::vector<TPatch>* excluded) {
  if (!excluded) return false;
  for (TPatch e : *excluded)
    if (std::abs(candidate.x() - e.x()) <= 6 && std::abs(candidate.y() - e.y()) <= 6) return true;
  return false;
}

// Every candidate is measured with the same distance call and bound as the tree. The strict
// comparison keeps the first of several candidates at an equal minimum.
Nearest bruteForce(const RetouchAlgorithmImpl& impl, const std::vector<TPatch>& candidates, TPatch query,
                   const std::vector<TPatch>* excluded) {
  Nearest best;
  for (TPatch c : candidates) {
    if (excludedBy(c, excluded)) continue;
    const int32_t d = impl.getPatchSqrDistance(c, query, CPatchSearchTree::KInitialBound);
    if (d < best.distance) best = {d, c};
  }
  return best;
}

// A photo-like downscaled image: smooth shading, a periodic texture and a little noise.
ImagePtr photoLikeImage(int width, int height) {
  // Seeding here makes the per-pixel noise drawn in makeImage the same in every test that builds
  // this image.
  sysutils::seedRandom(11);
  return makeImage(width, height, [](int x, int y) {
    const int texture = static_cast<int>(40 * std::sin(x * 0.7) * std::cos(y * 0.45));
    const int noise = sysutils::random() % 17 - 8;
    // Each channel is clamped to 0..255 after the texture and noise are added.
    return Rgba{std::clamp(100 + x + texture + noise, 0, 255), std::clamp(80 + y / 2 + noise, 0, 255),
                std::clamp(150 - texture / 2 + noise, 0, 255), 255};
  });
}

// With exclusions or not, at a downscale factor (the weight of the spatial term).
class TreeAgainstBruteForce : public testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(TreeAgainstBruteForce, AnswersAreValidAndNeverBeatTheMinimum) {
  const auto [withExclusions, factor] = GetParam();
  const int w = 160, h = 120;
  SmallImageRun run(photoLikeImage(w, h), factor);
  std::vector<TPatch> candidates;
  CPatchSearchTree tree(run.impl, w * h);
  // y * 3 is always a multiple of 3, so the filter keeps exactly the positions whose x is a
  // multiple of 3 (x = 0, 3, 6, ...), on every row where the patch fits.
  for (int y = 0; y + 7 <= h; ++y)
    for (int x = 0; x + 7 <= w; ++x)
      if ((x * 7 + y * 3) % 3 == 0) {
        candidates.emplace_back(x, y);
        ASSERT_TRUE(tree.AddImageReference(TPatch(x, y)));
      }
  tree.BranchAll(3);
  // Packed positions let each answer be checked as one of the added candidates in a single lookup.
  const std::set<int32_t> candidateSet = [&] {
    std::set<int32_t> s;
    for (TPatch c : candidates) s.insert(c.packed);
    return s;
  }();

  int queries = 0;
  int exact = 0;
  for (int y = 0; y + 7 <= h; y += 4) {
    for (int x = 0; x + 7 <= w; x += 4) {
      const TPatch query(x, y);
      // The exclusions sit 10 pixels right of and 12 below the query, so they remove only
      // candidates close to those two points.
      std::vector<TPatch> excluded{TPatch(x + 10, y), TPatch(x, y + 12)};
      const std::vector<TPatch>* exclusions = withExclusions ? &excluded : nullptr;
      const TPatch answer = withExclusions ? tree.FindImageReference(query, excluded) : tree.FindImageReference(query);
      const Nearest nearest = bruteForce(run.impl, candidates, query, exclusions);
      ++queries;
      // A missing answer counts as exact only when the brute force also found nothing below the
      // bound.
      if (answer.isNone()) {
        exact += nearest.patch.isNone();
        continue;
      }
      ASSERT_TRUE(candidateSet.count(answer.packed)) << "query " << x << "," << y;
      ASSERT_FALSE(excludedBy(answer, exclusions));
      const int32_t d = run.impl.getPatchSqrDistance(answer, query, CPatchSearchTree::KInitialBound);
      // The brute force sees every candidate, so the tree can match the minimum but never go under
      // it; a match counts toward the share.
      ASSERT_GE(d, nearest.distance);
      exact += d == nearest.distance;
    }
  }
  // The share is printed and stored as a test property, so it can be followed across factors and
  // modes.
  const double share = static_cast<double>(exact) / queries;
  std::printf("factor %d%s: the tree answer equals the brute-force minimum at %d of %d distinct positions (%.1f%%)\n",
              factor, withExclusions ? ", with exclusions" : "", exact, queries, 100 * share);
  RecordProperty("exact_share_percent", static_cast<int>(100 * share));
  // The search trades exactness for speed, but most answers must still be the best.
  EXPECT_GT(share, 0.5);
}

TEST_P(TreeAgainstBruteForce, IsExactWhileNoLeafHasSplit) {
  const auto [withExclusions, factor] = GetParam();
  const int w = 60, h = 50;
  SmallImageRun run(photoLikeImage(w, h), factor);
  std::vector<TPatch> candidates;
  CPatchSearchTree tree(run.impl, w * h);
  // The positions are (i * 17) % 53 and (i * 11) % 43. Nineteen of them stay below the twenty that
  // split a leaf, so the single leaf is searched in full.
  for (int i = 0; i < 19; ++i) {
    candidates.emplace_back((i * 17) % (w - 7), (i * 11) % (h - 7));
    tree.AddImageReference(candidates.back());
  }
  ASSERT_TRUE(CPatchSearchTreeTestApi::hasNeverSplit(tree));
  for (int y = 0; y + 7 <= h; y += 2) {
    for (int x = 0; x + 7 <= w; x += 2) {
      std::vector<TPatch> excluded{TPatch(x + 15, y + 3)};
      const TPatch answer = withExclusions ? tree.FindImageReference(TPatch(x, y), excluded)
                                           : tree.FindImageReference(TPatch(x, y));
      const Nearest nearest = bruteForce(run.impl, candidates, TPatch(x, y), withExclusions ? &excluded : nullptr);
      // Candidates at equal distances may be answered either way.
      const int32_t d = answer.isNone() ? CPatchSearchTree::KInitialBound
                                        : run.impl.getPatchSqrDistance(answer, TPatch(x, y), CPatchSearchTree::KInitialBound);
      ASSERT_EQ(d, nearest.distance) << "query " << x << "," << y;
    }
  }
}

// Four instances: plain and with exclusions, each at factors 1 and 4, named for example
// "WithExclusionsFactor4".
INSTANTIATE_TEST_SUITE_P(Cases, TreeAgainstBruteForce, testing::Combine(testing::Bool(), testing::Values(1, 4)),
                         [](const testing::TestParamInfo<std::tuple<bool, int>>& info) {
                           return std::string(std::get<0>(info.param) ? "WithExclusions" : "Plain") + "Factor" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
