// The oriented templates, their matching and the cache that shares them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

#include "FilterTestApi.h"
#include "algotest/algorithms/WireSelectionTool/EdgeFilter.h"
#include "algotest/algorithms/WireSelectionTool/FilterCache.h"
#include "algotest/algorithms/WireSelectionTool/WireEndFilter.h"
#include "algotest/algorithms/WireSelectionTool/WireFilter.h"
#include "algotest/algotest/PlainImage.h"

namespace FindWires {
namespace {

constexpr int KSize = FilterMatrix16::KSize;

// ASSERT_NEAR in this void helper returns from the helper at the first mismatch, so at most one
// element is reported per call; the calling test keeps running.
void expectSameCoefficients(const FilterMatrix16& a, const FilterMatrix16& b, float tolerance) {
  for (int i = 0; i < KSize; ++i) {
    for (int j = 0; j < KSize; ++j) ASSERT_NEAR(a.coefficient(i, j), b.coefficient(i, j), tolerance) << i << "," << j;
  }
}

struct FilterCase {
  const char* name;
  // make builds a fresh filter of one kind at the given angle in degrees.
  std::unique_ptr<FilterMatrix16> (*make)(int angle);
};

class EveryFilterKind : public testing::TestWithParam<std::tuple<FilterCase, int>> {};

// A zero sum makes a flat patch answer 0, and a unit norm lets a perfect match answer 1, as the
// matching tests below rely on.
TEST_P(EveryFilterKind, HasZeroMeanAndUnitNorm) {
  const auto& [kind, angle] = GetParam();
  const std::unique_ptr<FilterMatrix16> filter = kind.make(angle);
  double sum = 0;
  double squares = 0;
  for (int i = 0; i < KSize; ++i) {
    for (int j = 0; j < KSize; ++j) {
      sum += filter->coefficient(i, j);
      squares += filter->coefficient(i, j) * filter->coefficient(i, j);
    }
  }
  EXPECT_NEAR(sum, 0.0, 1e-4);
  EXPECT_NEAR(squares, 1.0, 1e-4);
}

const FilterCase KKinds[] = {
    {"wire", [](int angle) { return std::unique_ptr<FilterMatrix16>(new WireFilter(angle, 2.5f)); }},
    {"edge", [](int angle) { return std::unique_ptr<FilterMatrix16>(new EdgeFilter(angle)); }},
    {"end", [](int angle) { return std::unique_ptr<FilterMatrix16>(new WireEndFilter(angle, 3.0f, -1)); }},
};

// The three kinds times four angles give 12 cases, with names such as "wire_37".
INSTANTIATE_TEST_SUITE_P(KindsAndAngles, EveryFilterKind,
                         testing::Combine(testing::ValuesIn(KKinds), testing::Values(0, 37, 90, 179)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

// Angle 0 gives a vertical wire centred between columns 7 and 8, at 7.5. The distances across are
// 0.5, 1.5, 2.5 and so on, so columns 7 and 8 must be positive and every other column negative.
TEST(WireFilter, NarrowVerticalWireHasItsCoreInTheTwoCentralColumns) {
  const WireFilter filter(0, 1.5f);
  // The rows near the centre, where the along-wire weight keeps the flanks clearly below the mean.
  for (int i = 4; i < 12; ++i) {
    for (int j = 0; j < KSize; ++j) {
      const float across = std::fabs(7.5f - static_cast<float>(j));
      if (across <= 0.5f) {
        EXPECT_GT(filter.coefficient(i, j), 0.0f) << i << "," << j;
      } else if (across > 1.0f) {
        EXPECT_LT(filter.coefficient(i, j), 0.0f) << i << "," << j;
      }
    }
  }
}

TEST(WireFilter, AWireAndItsReverseAreOneFilter) {
  // 30 and 210 degrees differ by 180.
  expectSameCoefficients(WireFilter(30, 3.0f), WireFilter(210, 3.0f), 1e-5f);
}

// At angle 0 no element lies on the centre line across the wire (where both sides are positive).
TEST(WireEndFilter, TheTwoSidesAreMirrorImages) {
  // Only the sign of the third argument differs, and at angle 0 it flips the sign of every
  // coefficient.
  const WireEndFilter ahead(0, 3.0f, 1);
  const WireEndFilter behind(0, 3.0f, -1);
  for (int i = 0; i < KSize; ++i) {
    for (int j = 0; j < KSize; ++j) EXPECT_NEAR(ahead.coefficient(i, j), -behind.coefficient(i, j), 1e-5f);
  }
}

// A 32 x 32 grey image whose 16 x 16 window at (12, 12) is base + scale * the filter's pattern.
algotest::ImageIndexer<unsigned char> patternImage(const FilterMatrix16& filter, float base, float scale) {
  // The filter's centre index 7 lands on pixel 12, so the window covers rows and columns 5 (12 − 7
  // + 0) to 20 (12 − 7 + 15).
  auto* image = new algotest::PlainImage<unsigned char>(32, 32, 1);
  // The ref_ptr owns the image from here on, and the returned indexer shares it, so the image
  // outlives this function.
  const ref_ptr<algotest::TypedImage<unsigned char>> owner(image);
  std::fill(image->getData(), image->getData() + image->getDataSize(), static_cast<unsigned char>(base));
  for (int i = 0; i < KSize; ++i) {
    for (int j = 0; j < KSize; ++j) {
      image->getRowPointer(12 - 7 + i)[12 - 7 + j] =
          static_cast<unsigned char>(std::lround(base + scale * filter.coefficient(i, j)));
    }
  }
  return algotest::ImageIndexer<unsigned char>(owner);
}

// getResponse returns 1 for both the pattern and its inverse, so it does not report the sign;
// dumpResponse below does.
TEST(FilterMatching, PatternAndInvertedPatternAnswerOneAFlatPatchZero) {
  const WireFilter filter(20, 3.0f);
  const algotest::ImageIndexer<unsigned char> bright = patternImage(filter, 128.0f, 500.0f);
  const algotest::ImageIndexer<unsigned char> dark = patternImage(filter, 128.0f, -500.0f);
  const algotest::ImageIndexer<unsigned char> flat = patternImage(filter, 128.0f, 0.0f);
  EXPECT_NEAR(filter.getResponse(bright, {12, 12}, 4.0f), 1.0f, 1e-3f);
  EXPECT_NEAR(filter.getResponse(dark, {12, 12}, 4.0f), 1.0f, 1e-3f);
  EXPECT_NEAR(filter.getResponse(flat, {12, 12}, 4.0f), 0.0f, 1e-5f) << "the coefficients sum to 0 up to rounding";
}

TEST(FilterMatching, FaintPatternIsDividedByTheNoiseFloor) {
  const WireFilter filter(20, 3.0f);
  // Deviation norm 100, below the floor 64 * 4 = 256.
  const algotest::ImageIndexer<unsigned char> faint = patternImage(filter, 128.0f, 100.0f);
  // Because the filter has unit norm, a scale of 100 gives a deviation norm of about 100. Divided
  // by the larger floor, 256, the response is 100 / 256 ≈ 0.39.
  EXPECT_NEAR(filter.getResponse(faint, {12, 12}, 4.0f), 100.0f / 256.0f, 0.01f);
  EXPECT_NEAR(filter.getResponse(faint, {12, 12}, 1.0f), 1.0f, 0.01f) << "floor 64 is below the norm";
}

TEST(FilterMatching, DumpGivesTheSignedResponseAndDrawsBothPictures) {
  const WireFilter filter(0, 3.0f);
  const algotest::ImageIndexer<unsigned char> dark = patternImage(filter, 128.0f, -500.0f);
  // The output is 16 wide and 33 tall: rows 0–15 hold the filter's picture, row 16 is left alone
  // and rows 17–32 hold the patch. The fill value 7 shows which pixels were never written.
  algotest::PlainImage<unsigned char> out(16, 33, 3);
  std::fill(out.getData(), out.getData() + out.getDataSize(), 7);
  algotest::ImageIndexer<unsigned char> outIndexer = out.getIndexer();
  // The patch is the inverted pattern, so the signed response is −1.
  EXPECT_NEAR(filter.dumpResponse(outIndexer, dark, {12, 12}, 4.0f), -1.0f, 1e-3f);
  // The core column of the filter is its brightest, the same column of the dark patch its darkest.
  EXPECT_GT(outIndexer(7, 8)[0], 200);
  EXPECT_LT(outIndexer(7, 17 + 8)[0], 60);
  EXPECT_EQ(outIndexer(7, 16)[0], 7) << "the row between the pictures is left alone";
}

TEST(FilterCache, WidthsRoundToQuarterPixels) {
  FilterCache cache(1);
  FilterMatrix16* two = cache.getFilter(KWireFilter, 37, 2.0f);
  EXPECT_EQ(cache.getFilter(KWireFilter, 37, 2.1f), two) << "8.5 and 8.9 both give 8 quarters";
  // 2.13 × 4 = 8.52 rounds to 9 quarters, which is a width of 2.25.
  FilterMatrix16* wider = cache.getFilter(KWireFilter, 37, 2.13f);
  EXPECT_NE(wider, two);
  expectSameCoefficients(*wider, WireFilter(37, 2.25f), 0.0f);
  EXPECT_EQ(FilterCacheTestApi::size(cache), 2u);
}

// The edge filter's coefficients do not depend on width, yet widths 1 and 3 get separate entries,
// and a wire filter with the same angle and width gets a third.
TEST(FilterCache, KindAndWidthArePartOfTheKeyEvenForTheEdgeFilter) {
  FilterCache cache(1);
  FilterMatrix16* edge = cache.getFilter(KEdgeFilter, 10, 1.0f);
  FilterMatrix16* otherWidth = cache.getFilter(KEdgeFilter, 10, 3.0f);
  EXPECT_NE(edge, otherWidth);
  expectSameCoefficients(*edge, *otherWidth, 0.0f);
  expectSameCoefficients(*edge, EdgeFilter(10), 0.0f);
  EXPECT_NE(cache.getFilter(KWireFilter, 10, 1.0f), edge);
  EXPECT_EQ(FilterCacheTestApi::size(cache), 3u);
  cache.clear();
  EXPECT_EQ(FilterCacheTestApi::size(cache), 0u);
}

// 20 at 2.0 misses, 20 at 2.1 hits (same 8 quarters), 21 at 2.0 misses and then hits, giving 2
// hits and 2 misses. The counters are not reset by clear().
TEST(FilterCache, CountsLookupsThatReuseAndThatBuildAFilterAcrossClears) {
  FilterCache cache(1);
  cache.getFilter(KWireFilter, 20, 2.0f);
  cache.getFilter(KWireFilter, 20, 2.1f);
  cache.getFilter(KWireFilter, 21, 2.0f);
  cache.getFilter(KWireFilter, 21, 2.0f);
  EXPECT_EQ(cache.hitCount(), 2);
  EXPECT_EQ(cache.missCount(), 2);
  cache.clear();
  cache.getFilter(KWireFilter, 20, 2.0f);
  EXPECT_EQ(cache.hitCount(), 2);
  EXPECT_EQ(cache.missCount(), 3) << "a filter dropped by clear() is built again";
}

// With buckets of 5, angle 37 gives (37 + 2) / 5 = 7 and 33 gives (33 + 2) / 5 = 7, so both use
// the filter built at 7 × 5 = 35.
TEST(FilterCache, WiderAngleBucketsBuildAtTheBucketsAngle) {
  FilterCache cache(5);
  FilterMatrix16* filter = cache.getFilter(KWireFilter, 37, 2.0f);
  expectSameCoefficients(*filter, WireFilter(35, 2.0f), 0.0f);
  EXPECT_EQ(cache.getFilter(KWireFilter, 33, 2.0f), filter);
  EXPECT_NE(cache.getFilter(KWireFilter, 38, 2.0f), filter) << "38 + 2 falls into the bucket of 40";
}

// Whichever thread builds the filter first, the other must get the same pointer, and the cache
// must end up with one entry.
TEST(FilterCache, ConcurrentSearchesShareOneFilter) {
  FilterCache cache(1);
  FilterMatrix16* seen[2] = {nullptr, nullptr};
  std::thread other([&] { seen[1] = cache.getFilter(KWireFilter, 60, 3.0f); });
  seen[0] = cache.getFilter(KWireFilter, 60, 3.0f);
  other.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(FilterCacheTestApi::size(cache), 1u);
}

}  // namespace
}  // namespace FindWires
