// The beam search on drawn photos: bends, fading ends and textured stretches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

#include "SyntheticWirePhoto.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireWithBeamSearch.h"
#include "algotest/algotest/PlainImage.h"

namespace FindWires {
namespace {

constexpr int KBeamImageWidth = 400;
constexpr int KBeamImageHeight = 300;

// An arc of radius 300 bending through 57 degrees, ending well inside the photo at both sides.
Polyline arc() {
  Polyline line;
  for (int n = 0; n <= 100; ++n) {
    const double phi = -0.5 + 0.01 * n;
    line.push_back({static_cast<float>(200.0 + 300.0 * std::sin(phi)), static_cast<float>(400.0 - 300.0 * std::cos(phi))});
  }
  return line;
}

float distance(const vect2<float>& a, const vect2<float>& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(WireBeamSearchOnPhoto, TapFollowsABendingWireToBothItsEnds) {
  SyntheticWirePhoto photo(KBeamImageWidth, KBeamImageHeight);
  const Polyline line = arc();
  photo.drawWire(line, 3.0f);
  const std::unique_ptr<FindWireByTapAlgorithm> algorithm(createFindWireByTapAlgorithm());
  FindWireByTapParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = {200, 101};
  algorithm->processImage(photo.indexer(), photo.indexer(), parameters);

  const std::vector<vect2<float>>& points = parameters.wire_points;
  ASSERT_GE(points.size(), 2u);
  float farthest = 0;
  for (const vect2<float>& p : points) farthest = std::max(farthest, distanceToPolyline(p, line));
  EXPECT_LE(farthest, 3.0f);
  // One end lies at each side of the tap; both are reached within one slice of 5 pixels.
  const vect2<float>& first = points.front();
  const vect2<float>& last = points.back();
  const float reach = std::min(distance(first, line.front()) + distance(last, line.back()),
                               distance(first, line.back()) + distance(last, line.front()));
  EXPECT_LE(reach, 12.0f) << "ends at " << first.x << "," << first.y << " and " << last.x << "," << last.y;
}

// With show_debug both directions, on two threads where there are several, paint their responses
// into the same output image; the wire found is the one found without the painting.
TEST(WireBeamSearchOnPhoto, TapWithDebugPaintingFindsTheSameWireAndPaintsBothSides) {
  SyntheticWirePhoto photo(KBeamImageWidth, KBeamImageHeight);
  photo.drawWire(arc(), 3.0f);
  std::vector<vect2<float>> found[2];
  unsigned char paintedNearEnds[2][2];
  for (bool showDebug : {false, true}) {
    // 1 is no grey the painting writes onto the wire, where the responses are strong.
    algotest::PlainImage<unsigned char> output(KBeamImageWidth, KBeamImageHeight, 4);
    std::fill(output.getData(), output.getData() + output.getDataSize(), 1);
    algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();
    const std::unique_ptr<FindWireByTapAlgorithm> algorithm(createFindWireByTapAlgorithm());
    FindWireByTapParameters parameters;
    parameters.setDefaults();
    parameters.m_start_point = {200, 101};
    parameters.show_debug = showDebug;
    algorithm->processImage(photo.indexer(), outputIndexer, parameters);

    const std::vector<vect2<float>>& points = parameters.wire_points;
    ASSERT_GE(points.size(), 20u);
    found[showDebug] = points;
    const vect2<float> nearEnds[2] = {points[5], points[points.size() - 6]};
    for (int side = 0; side < 2; ++side) {
      paintedNearEnds[showDebug][side] =
          outputIndexer(static_cast<int>(nearEnds[side].x), static_cast<int>(nearEnds[side].y))[0];
    }
  }
  ASSERT_EQ(found[0].size(), found[1].size());
  for (size_t n = 0; n < found[0].size(); ++n) {
    EXPECT_EQ(found[0][n].x, found[1][n].x) << n;
    EXPECT_EQ(found[0][n].y, found[1][n].y) << n;
  }
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(paintedNearEnds[0][side], 1) << "side " << side;
    EXPECT_GT(paintedNearEnds[1][side], 100) << "side " << side;
  }
}

class FadingWire : public testing::TestWithParam<int> {};

// A horizontal wire that ends at x = 300: the search goes on through max_allowed_gap invisible
// slices, stops at the next one, and keeps its points up to the last visible slice.
TEST_P(FadingWire, SearchStopsAfterTheAllowedNumberOfInvisibleSlices) {
  const int gap = GetParam();
  SyntheticWirePhoto photo(KBeamImageWidth, KBeamImageHeight);
  photo.drawWire({{40.0f, 150.5f}, {300.0f, 150.5f}}, 3.0f);
  // Responses are painted into the first channels of the output image; 1 is no response value
  // the filters give at the marked pixels (0 would be).
  algotest::PlainImage<unsigned char> output(KBeamImageWidth, KBeamImageHeight, 4);
  std::fill(output.getData(), output.getData() + output.getDataSize(), 1);
  algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();

  FindWireParameters parameters;
  parameters.setDefaults();
  parameters.max_allowed_gap = gap;
  parameters.show_debug = true;
  const algotest::ImageIndexer<unsigned char> gray = photo.indexer();
  FilterCache cache(1);
  FindWireWithBeamSearch search(&gray, &outputIndexer, &cache, &parameters);
  search.SearchWires({100.5f, 150.5f}, {1.0f, 0.0f}, 3.0f, false);

  ASSERT_FALSE(parameters.wire_points.empty());
  const float lastPoint = parameters.wire_points.back().x;
  // The filter still sees the end from the slice just past it.
  EXPECT_NEAR(lastPoint, 300.0f, 6.0f);
  int farthestSlice = 0;
  for (int x = 100; x < KBeamImageWidth; ++x) {
    if (outputIndexer(x, 150)[0] != 1) farthestSlice = x;
  }
  // Slices lie 5 pixels apart; the last one computed is the (gap + 1)-th past the last visible.
  EXPECT_NEAR(static_cast<float>(farthestSlice), lastPoint + 5.0f * static_cast<float>(gap + 1), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Gaps, FadingWire, testing::Values(5, 2, 9));

// A horizontal wire broken for 14 pixels at x = 200: the end filters see its end there. The search
// marks the place as a possible stop and goes on past the break, or stops at it when told to stop
// at the first gap.
TEST(WireBeamSearchOnPhoto, ABreakIsCrossedUnlessTheSearchStopsAtTheFirstGap) {
  SyntheticWirePhoto photo(KBeamImageWidth, KBeamImageHeight);
  photo.drawWire({{-10.0f, 150.5f}, {200.0f, 150.5f}}, 3.0f);
  photo.drawWire({{214.0f, 150.5f}, {KBeamImageWidth + 10.0f, 150.5f}}, 3.0f);
  const algotest::ImageIndexer<unsigned char> gray = photo.indexer();
  float lastPoint[2] = {0, 0};
  for (bool stopAtFirstGap : {false, true}) {
    algotest::PlainImage<unsigned char> output(KBeamImageWidth, KBeamImageHeight, 4);
    algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();
    FindWireParameters parameters;
    parameters.setDefaults();
    parameters.m_stop_at_first_gap = stopAtFirstGap;
    FilterCache cache(1);
    FindWireWithBeamSearch(&gray, &outputIndexer, &cache, &parameters).SearchWires({100.5f, 150.5f}, {1.0f, 0.0f},
                                                                                    3.0f, false);
    ASSERT_FALSE(parameters.wire_points.empty());
    lastPoint[stopAtFirstGap] = parameters.wire_points.back().x;
  }
  EXPECT_GT(lastPoint[false], 380.0f);
  EXPECT_GT(lastPoint[true], 150.0f);
  EXPECT_LT(lastPoint[true], 214.0f);
}

// A wire over fine grain, where its best response in a slice is between 5 and 7 times the slice's
// lower-quartile response. A slice shows the wire only when its best response reaches
// signal_to_noise times that quartile: at 5 the search follows the wire to the photo's edge, at 7
// no slice shows it and the search gives up after the allowed gap, right after the start.
TEST(WireBeamSearchOnPhoto, ASliceShowsTheWireOnlyAboveTheSignalToNoiseRatio) {
  SyntheticWirePhoto photo(KBeamImageWidth, KBeamImageHeight);
  photo.fillTexture(0, 0, KBeamImageWidth, KBeamImageHeight, 3, 8.0f);
  photo.drawWire({{-10.0f, 150.5f}, {KBeamImageWidth + 10.0f, 150.5f}}, 3.0f);
  const algotest::ImageIndexer<unsigned char> gray = photo.indexer();
  float lastPoint[2] = {0, 0};
  const float ratios[2] = {5.0f, 7.0f};
  for (int n = 0; n < 2; ++n) {
    algotest::PlainImage<unsigned char> output(KBeamImageWidth, KBeamImageHeight, 4);
    algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();
    FindWireParameters parameters;
    parameters.setDefaults();
    parameters.signal_to_noise = ratios[n];
    FilterCache cache(1);
    FindWireWithBeamSearch(&gray, &outputIndexer, &cache, &parameters).SearchWires({100.5f, 150.5f}, {1.0f, 0.0f},
                                                                                    3.0f, false);
    ASSERT_FALSE(parameters.wire_points.empty()) << ratios[n];
    lastPoint[n] = parameters.wire_points.back().x;
  }
  EXPECT_GT(lastPoint[0], 380.0f);
  EXPECT_LT(lastPoint[1], 120.0f);
}

// Searched both ways from a point on a straight wire, the two directions' first points lie a
// slice either side of the start: their midpoint joins them, so the course has no hole there.
TEST(WireBeamSearchOnPhoto, BothDirectionsAreJoinedThroughTheirFirstPointsMidpoint) {
  SyntheticWirePhoto photo(KBeamImageWidth, KBeamImageHeight);
  photo.drawWire({{-10.0f, 150.5f}, {KBeamImageWidth + 10.0f, 150.5f}}, 3.0f);
  const algotest::ImageIndexer<unsigned char> gray = photo.indexer();
  algotest::PlainImage<unsigned char> output(KBeamImageWidth, KBeamImageHeight, 4);
  algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();
  FindWireParameters parameters;
  parameters.setDefaults();
  FilterCache cache(1);
  FindWireWithBeamSearch(&gray, &outputIndexer, &cache, &parameters).SearchWires({200.5f, 150.5f}, {1.0f, 0.0f}, 3.0f,
                                                                                  true);
  const std::vector<vect2<float>>& points = parameters.wire_points;
  ASSERT_GE(points.size(), 20u);
  // Slices lie 5 pixels apart; the first points of the two directions 10 pixels apart.
  float widestStep = 0;
  float nearestToStart = 1e9f;
  for (size_t n = 0; n < points.size(); ++n) {
    if (n > 0) widestStep = std::max(widestStep, distance(points[n - 1], points[n]));
    nearestToStart = std::min(nearestToStart, distance(points[n], {200.5f, 150.5f}));
  }
  EXPECT_LE(widestStep, 5.5f);
  EXPECT_LE(nearestToStart, 1.0f);
}

class TexturedBand : public testing::TestWithParam<int> {};

// A wire crossing a band of strong texture narrower than 25 pixels (at most 5 slices), where the
// wire's filter answers no better than to the texture around it. Whether the search carries on
// past the band is recorded, not asserted; the part before the band must be found.
TEST_P(TexturedBand, WireCrossingIt) {
  const int bandWidth = GetParam();
  SyntheticWirePhoto photo(KBeamImageWidth, KBeamImageHeight);
  photo.fillTexture(200, 0, 200 + bandWidth, KBeamImageHeight, 11, 60.0f);
  photo.drawWire({{-10.0f, 150.5f}, {410.0f, 150.5f}}, 3.0f);
  const std::unique_ptr<FindWireByTapAlgorithm> algorithm(createFindWireByTapAlgorithm());
  FindWireByTapParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = {100, 151};
  algorithm->processImage(photo.indexer(), photo.indexer(), parameters);

  float lowest = 1e9f;
  float highest = -1e9f;
  for (const vect2<float>& p : parameters.wire_points) {
    EXPECT_NEAR(p.y, 151.0f, 1.5f);
    lowest = std::min(lowest, p.x);
    highest = std::max(highest, p.x);
  }
  EXPECT_LT(lowest, 10.0f) << "the left end reaches the edge of the photo";
  EXPECT_GT(highest, 195.0f) << "the wire is followed at least up to the band";
  const bool crossed = highest > 390.0f;
  RecordProperty("crossed_textured_band", crossed ? "yes" : "no");
  if (!crossed) std::cout << "[ RECORDED ] the search stops at the textured band, at x = " << highest << "\n";
}

INSTANTIATE_TEST_SUITE_P(BandWidths, TexturedBand, testing::Values(10, 24));

}  // namespace
}  // namespace FindWires
