// Response slices, the hypothesis-slice programme and tracing back through it.
#include <gtest/gtest.h>

#include <cmath>

#include "ResponseSliceTestApi.h"
#include "algotest/algorithms/WireSelectionTool/WireFilter.h"
#include "algotest/algorithms/WireSelectionTool/WireHypothesisSlice.h"
#include "algotest/algotest/PlainImage.h"

namespace FindWires {
namespace {

class ResponseSliceOnImage : public testing::Test {
 protected:
  // Fills a slice of half-width kDev over a one-pixel-per-step row of the image whose pixel x holds
  // a vertical wire of contrast levels[x]; the responses then follow the levels.
  ResponseSlice sliceOver(int kDev, float originX) {
    const WireCoordinateSpace space =
        WireCoordinateSpace::make({originX, 20.0f}, {0.0f, 1.0f}, 1.0f, 1.0f, &m_gray);
    ResponseSlice slice(kDev, 4.0f);
    computeSliceResponses(slice, m_filter, space, 0, nullptr);
    return slice;
  }

  void SetUp() override {
    // A dark vertical wire 3 pixels wide at x = 20..22 on grey 160; the rest of the 40 x 40 image flat.
    m_image = new algotest::PlainImage<unsigned char>(40, 40, 1);
    m_owner = ref_ptr<algotest::TypedImage<unsigned char>>(m_image);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) m_image->getRowPointer(y)[x] = (x >= 20 && x <= 22) ? 40 : 160;
    }
    m_gray = algotest::ImageIndexer<unsigned char>(m_owner);
  }

  algotest::PlainImage<unsigned char>* m_image = nullptr;
  ref_ptr<algotest::TypedImage<unsigned char>> m_owner;
  algotest::ImageIndexer<unsigned char> m_gray;
  WireFilter m_filter{0, 3.0f};
};

TEST_F(ResponseSliceOnImage, ResponsesPeakOnTheWireAndSamplesOutsideTheImageAnswerZero) {
  // The frame's normal points to -x: lateral index k samples x = 21 - k.
  const ResponseSlice slice = sliceOver(25, 21.5f);
  EXPECT_NEAR(slice.response(0), slice.largestResponse(), 1e-6f);
  EXPECT_GT(slice.largestResponse(), 0.8f);
  // Sample x is the truncation of 21.5 - k: k = 23 is the first left of the image.
  for (int k = 23; k <= 25; ++k) EXPECT_EQ(slice.response(k), 0.0f) << "k = " << k;
  // 51 responses: the lower quartile is the 13th smallest, one of the flat area's.
  EXPECT_LT(slice.lowerQuartileResponse(), 1e-3f);
  // Every score is at least the log of a tenth of the best response.
  const float floor = std::log(slice.largestResponse() / 10.0f);
  for (int k = -25; k <= 25; ++k) EXPECT_GE(slice.logResponse(k), floor - 1e-5f);
  EXPECT_NEAR(slice.logResponse(25), floor, 1e-5f);
}

TEST_F(ResponseSliceOnImage, AllZeroSliceKeepsFiniteScores) {
  // Every sample far outside the image.
  const WireCoordinateSpace space = WireCoordinateSpace::make({-500.0f, -500.0f}, {0.0f, 1.0f}, 1.0f, 1.0f, &m_gray);
  ResponseSlice slice(3, 4.0f);
  computeSliceResponses(slice, m_filter, space, 0, nullptr);
  for (int k = -3; k <= 3; ++k) EXPECT_TRUE(std::isfinite(slice.logResponse(k)));
}

TEST_F(ResponseSliceOnImage, FadeLowersScoresAwayFromTheCentre) {
  ResponseSlice slice = sliceOver(4, 21.5f);
  const float before = slice.logResponse(2);
  const float responseBefore = slice.response(2);
  slice.fadeFromCentre(1.0f);
  EXPECT_NEAR(slice.logResponse(2), before - 0.5f, 1e-5f);
  EXPECT_NEAR(slice.response(2), responseBefore * std::exp(-0.5f), 1e-5f);
  ResponseSlice single = sliceOver(0, 21.5f);
  single.fadeFromCentre(1.0f);
  EXPECT_TRUE(std::isfinite(single.logResponse(0))) << "a single sample is not faded";
}

TEST(WireHypothesisSlice, LookupsOutsideTheRangesAndOnTheLastCellsGiveNoScore) {
  const ResponseSlice responses = ResponseSliceTestApi::withScores({-3, -2, -1, 0, 1, 2, 3});
  const WireHypothesisSlice slice(2, responses);
  EXPECT_EQ(slice.value(0, 0), 0.0f);
  EXPECT_EQ(slice.value(-3, -2), -3.0f);
  EXPECT_EQ(slice.value(2, 1), 2.0f);
  EXPECT_EQ(slice.value(3, 0), WireHypothesisSlice::KNoScore) << "k = K is never a predecessor";
  EXPECT_EQ(slice.value(0, 2), WireHypothesisSlice::KNoScore) << "s = S is never a predecessor";
  EXPECT_EQ(slice.value(-4, 0), WireHypothesisSlice::KNoScore);
  EXPECT_EQ(slice.value(0, -3), WireHypothesisSlice::KNoScore);
  EXPECT_NEAR(slice.value(0.5f, 0.25f), 0.5f, 1e-6f) << "blended between k = 0 and k = 1";
}

TEST(WireHypothesisSlice, StraightMovesAreFreeOthersCostThePenalty) {
  // The first slice's best position is k = 1; shifts -2..2, of which -2..1 can be predecessors.
  const ref_ptr<WireHypothesisSlice> first(
      new WireHypothesisSlice(2, ResponseSliceTestApi::withScores({-9, -9, -9, -9, 0, -9, -9})));
  const ResponseSlice flat = ResponseSliceTestApi::withScores({0, 0, 0, 0, 0, 0, 0});
  const WireHypothesisSlice next(first, flat, 2.0f);
  // Cell (1, 0) continues (1, 0) straight; cell (2, 1) continues (1, 1) straight, shifted by 1.
  EXPECT_EQ(next.score(1, 0), 0.0f);
  EXPECT_EQ(next.backPointer(1, 0).x, 1);
  EXPECT_EQ(next.backPointer(1, 0).y, 0);
  EXPECT_EQ(next.score(2, 1), 0.0f);
  EXPECT_EQ(next.backPointer(2, 1).x, 1);
  EXPECT_EQ(next.backPointer(2, 1).y, 1);
  // Cell (2, 0) must move one lateral step off its straight predecessor (2, 0): penalty.
  EXPECT_EQ(next.score(2, 0), -2.0f);
  EXPECT_EQ(next.backPointer(2, 0).x, 1);
  // Cell (3, 0) is two steps away from any good predecessor, and k = K is none: a poor one reaches it.
  EXPECT_EQ(next.score(3, 0), -11.0f);
  // The last shift never serves as a predecessor: (2, 2) cannot continue (0, 2) straight.
  EXPECT_NE(next.backPointer(2, 2).y, 2);
}

TEST(WireHypothesisSlice, TheEarliestOfEqualCandidatesWins) {
  // Penalty 0 and equal scores everywhere: the first move that has a score wins. For cell (0, 0)
  // the first, (q - 1, s + 1) = (-1, 1), has none (s = S is never a predecessor); the second does.
  const ResponseSlice flat = ResponseSliceTestApi::withScores({0, 0, 0, 0, 0});
  const ref_ptr<WireHypothesisSlice> first(new WireHypothesisSlice(1, flat));
  const WireHypothesisSlice next(first, flat, 0.0f);
  EXPECT_EQ(next.backPointer(0, 0).x, -1);
  EXPECT_EQ(next.backPointer(0, 0).y, 0);
  // Cell (0, -1): q = 1, and the very first move (0, 0) has a score.
  EXPECT_EQ(next.backPointer(0, -1).x, 0);
  EXPECT_EQ(next.backPointer(0, -1).y, 0);
}

TEST(WireHypothesisSlice, BestCellPrefersTheFirstOfEqualScoresInShiftMajorOrder) {
  const ResponseSlice responses = ResponseSliceTestApi::withScores({0, 5, 0, 5, 0});
  const WireHypothesisSlice slice(1, responses);
  const vect2<int> best = slice.bestCell();
  EXPECT_EQ(best.x, -1);
  EXPECT_EQ(best.y, -1);
}

TEST(WireHypothesisSlice, ContinuationKeepsOnlyTheSeedPositionAndBoundsTheRest) {
  const ref_ptr<WireHypothesisSlice> last(
      new WireHypothesisSlice(1, ResponseSliceTestApi::withScores({1, 2, 3, 40, 5, 6, 7})));
  const WireHypothesisSlice continuation(last, 0, -1);
  EXPECT_FALSE(continuation.previous());
  // Position 0 holds the old score at (0, -1 + s); shift 1 reaches the old s = 0, also valid.
  EXPECT_EQ(continuation.score(0, -1), 40.0f - 20.0f) << "old shift -2 is out of range: raised to the bound";
  EXPECT_EQ(continuation.score(0, 0), 40.0f);
  EXPECT_EQ(continuation.score(0, 1), 40.0f);
  EXPECT_EQ(continuation.score(1, 0), 20.0f);
  EXPECT_EQ(continuation.score(-3, 0), 20.0f);
}

TEST(WireHypothesisSlice, TraceFollowsBackPointersToTheFirstSlice) {
  // The best position moves from k = -1 to k = 1 over three slices: one shift of 1 per slice.
  const ref_ptr<WireHypothesisSlice> first(
      new WireHypothesisSlice(1, ResponseSliceTestApi::withScores({0, 0, 9, 0, 0, 0, 0})));
  const ref_ptr<WireHypothesisSlice> second(
      new WireHypothesisSlice(first, ResponseSliceTestApi::withScores({0, 0, 0, 9, 0, 0, 0}), 1.0f));
  const ref_ptr<WireHypothesisSlice> third(
      new WireHypothesisSlice(second, ResponseSliceTestApi::withScores({0, 0, 0, 0, 9, 0, 0}), 1.0f));
  const vect2<int> best = third->bestCell();
  std::vector<vect2<int>> path;
  traceHypothesisPath(third, path, best.x, best.y);
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[0].x, 1);
  EXPECT_EQ(path[1].x, 0);
  EXPECT_EQ(path[2].x, -1);
  // Start cells out of range are clamped first.
  path.clear();
  traceHypothesisPath(first, path, 10, -10);
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(path[0].x, 3);
  EXPECT_EQ(path[0].y, -1);
}

}  // namespace
}  // namespace FindWires
