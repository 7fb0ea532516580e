// The patch measures of a removal run: distances, features, colour offsets and flatness.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "SmallImageRun.h"

namespace {

using image::DColor;
using image::TPatch;
using namespace retouch_test;

// Every channel value tells where it is read from: red the column, green the row, blue both.
ImagePtr positionCodedImage() {
  // With at most 39 * 5 = 195 and 78 * 3 = 234, no channel reaches 255, so every value can be
  // traced back to its position.
  return makeImage(40, 40, [](int x, int y) { return Rgba{x * 5, y * 5, (x + y) * 3, 255}; });
}

TEST(PatchMetrics, PatchesAtTheQueryOrItsNeighbourhoodAreNeverMatched) {
  SmallImageRun atFactor6(positionCodedImage(), 6);
  // At factor 6, the query itself and a neighbour one pixel off both return the limit unchanged.
  EXPECT_EQ(atFactor6.impl.getPatchSqrDistance(TPatch(10, 10), TPatch(10, 10), INT_MAX), INT_MAX);
  EXPECT_EQ(atFactor6.impl.getPatchSqrDistance(TPatch(10, 10), TPatch(11, 10), INT_MAX), INT_MAX);

  SmallImageRun atFactor1(positionCodedImage(), 1);
  // At factor 1, an offset of six pixels is still excluded; the next check shows that seven is
  // accepted.
  EXPECT_EQ(atFactor1.impl.getPatchSqrDistance(TPatch(10, 10), TPatch(16, 10), INT_MAX), INT_MAX);
  // Seven pixels apart: 49 plus the colour distance (red 35 and blue 21 apart on each of 49 pixels).
  EXPECT_EQ(atFactor1.impl.getPatchSqrDistance(TPatch(10, 10), TPatch(17, 10), INT_MAX), 49 + 49 * (35 * 35 + 21 * 21));
  // The spatial term alone reaching the limit rules the patch out.
  EXPECT_EQ(atFactor1.impl.getPatchSqrDistance(TPatch(0, 0), TPatch(20, 0), 400), INT_MAX);
}

TEST(PatchMetrics, TheColourDistanceStopsAfterTheRowThatPassesTheLimit) {
  SmallImageRun run(positionCodedImage());
  const int perRow = 7 * (10 * 10 + 6 * 6);  // two pixels apart in x: red 10, blue 6
  EXPECT_EQ(run.impl.getPatchSqrColorDistance(TPatch(0, 0), TPatch(2, 0), INT_MAX), 7 * perRow);
  // With limit perRow, the first row's sum only equals the limit and the loop goes on. The second
  // row exceeds it, so 2 * perRow is returned rather than INT_MAX.
  EXPECT_EQ(run.impl.getPatchSqrColorDistance(TPatch(0, 0), TPatch(2, 0), perRow), 2 * perRow);
}

TEST(PatchMetrics, ZoneDistanceAddsOffsetsWithoutClamping) {
  SmallImageRun run(flatImage(20, 20, {250, 0, 0, 255}));
  DColor brighter;
  brighter.c[0] = 10;
  DColor darker;
  darker.c[0] = -100;
  // Red 250 + 10 = 260 against 250 - 100 = 150 is 110 apart, whereas clamping both at 255 would
  // give 105. A 3 x 2 zone sums six such pixels, and a zero-width zone sums none.
  EXPECT_EQ(run.impl.getZoneColorDistanceWithColor(0, 0, brighter, 5, 5, darker, 3, 2), 6 * 110 * 110);
  EXPECT_EQ(run.impl.getZoneColorDistanceWithColor(0, 0, brighter, 5, 5, darker, 0, 2), 0);
}

TEST(PatchMetrics, FeaturesArePositionThenScrambledColourValues) {
  SmallImageRun run(positionCodedImage());
  const TPatch p(8, 12);
  // Samples number the patch's 7 * 7 * 3 = 147 channel values row by row, three per pixel. Sample
  // n is row n / 21, column n % 21 / 3, channel n % 3: for example, 61 = 2 * 21 + 6 * 3 + 1.
  EXPECT_EQ(run.impl.getPatchFeature(p, 0), 8);
  EXPECT_EQ(run.impl.getPatchFeature(p, 1), 12);
  EXPECT_EQ(run.impl.getPatchFeature(p, 2), 8 * 5);  // sample 0: red of the top-left pixel
  // Sample 61: row 2, column 6, green.
  EXPECT_EQ(run.impl.getPatchFeature(p, 3), (12 + 2) * 5);
  // Sample 122: row 5, column 5, blue.
  EXPECT_EQ(run.impl.getPatchFeature(p, 4), (8 + 5 + 12 + 5) * 3);
}

struct OffsetCase {
  const char* name;
  Rgba target;
  Rgba source;
  int r, g, b;
};

void PrintTo(const OffsetCase& c, std::ostream* out) { *out << c.name; }

class PatchColorDifference : public testing::TestWithParam<OffsetCase> {};

TEST_P(PatchColorDifference, MakesTheSourceLookLikeTheTarget) {
  const OffsetCase& c = GetParam();
  SmallImageRun run(makeImage(20, 10, [&](int x, int) { return x < 10 ? c.target : c.source; }));
  // The target patch at x 0..6 lies wholly in the left half and the source at x 10..16 in the
  // right, so each patch is one flat colour.
  const DColor offset = run.impl.getPatchColorDifference(0, 0, 10, 0);
  EXPECT_EQ(offset.c[0], c.r);
  EXPECT_EQ(offset.c[1], c.g);
  EXPECT_EQ(offset.c[2], c.b);
  // The alpha offset stays 0 in every case, since both colours are opaque.
  EXPECT_EQ(offset.c[3], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatchColorDifference,
    testing::Values(OffsetCase{"BrighterRedIsDamped", {200, 100, 50, 255}, {100, 100, 50, 255}, 90, 0, 0},
                    OffsetCase{"LargeDifferenceIsClamped", {200, 100, 50, 255}, {50, 100, 50, 255}, 100, 0, 0},
                    // -(4 ln 31 + 20) = -33.7
                    OffsetCase{"DarkerIsDampedLogarithmically", {50, 100, 150, 255}, {100, 100, 150, 255}, -33, 0, 0},
                    OffsetCase{"SmallDifferencesAreKept", {60, 100, 150, 255}, {50, 95, 150, 255}, 10, 5, 0},
                    OffsetCase{"NearlyEqualGivesNone", {60, 100, 150, 255}, {58, 101, 150, 255}, 0, 0, 0},
                    OffsetCase{"NearlyGreyTargetGivesNone", {104, 100, 100, 255}, {20, 50, 90, 255}, 0, 0, 0}),
    [](const testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

TEST(PatchMetrics, AFlatPatchIsSolidAndNoiseIsNot) {
  SmallImageRun flat(flatImage(10, 10, {30, 200, 90, 255}));
  EXPECT_TRUE(flat.impl.isPatchSolid(1, 1, 0));
  SmallImageRun noise(noiseImage(10, 10, 5));
  // The flat patch passes even with 0 as the last argument, while seeded noise of amplitude 5
  // fails at 33.
  EXPECT_FALSE(noise.impl.isPatchSolid(1, 1, 33));
  // The average of a flat patch at any position is its colour, per channel.
  const retouch::PatchAverageColor average = flat.impl.getPatchAverageColor(2, 3);
  EXPECT_EQ(average.r, 30);
  EXPECT_EQ(average.g, 200);
  EXPECT_EQ(average.b, 90);
}

}  // namespace
