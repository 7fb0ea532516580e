// The wire algorithms' parameters, slice layout, path simplification, clipping and edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "SyntheticWirePhoto.h"
#include "algotest/algorithms/WireSelectionTool/CurveApproximator.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByPathAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTwoPointsAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/WireCoordinateSpace.h"
#include "algotest/algorithms/WireSelectionTool/WireImageHelpers.h"
#include "algotest/algotest/JpgImageProvider.h"
#include "tests/common/algotest/algotest/DebugOutputTestApi.h"
#include "tests/support/TemporaryFolder.h"

namespace FindWires {
namespace {

// Pins down the wire tools' public fronts: the tap parameters' defaults, names, help text and
// descriptor order; the two-point tool's marker drawing and slice layout; how directions fold into
// filter angles; segment clipping; and path simplification. The remaining tests run each tool on
// small SyntheticWirePhoto images. They check that off-photo or one-point input resets the
// outputs, that a continued two-point search follows the wire past its end, where a parallel wire
// leaves prohibited points, and that saving writes numbered crops. Death tests hold the
// preconditions of a positive tolerance and a four-channel input.
TEST(FindWireParameters, DefaultsNamesAndHelp) {
  FindWireByTapParameters tap;
  tap.setDefaults();
  EXPECT_EQ(tap.finger_radius, 10);
  EXPECT_EQ(tap.signal_to_noise, 3.0f);
  EXPECT_EQ(tap.minimal_filter_response, 0.25f);
  EXPECT_EQ(tap.max_allowed_gap, 5);
  EXPECT_FALSE(tap.m_stop_at_first_gap);
  EXPECT_EQ(tap.shift_dev, 3);
  EXPECT_EQ(tap.non_straight_penalty, 2.0f);
  EXPECT_EQ(tap.start_point_fade, 1.0f);
  EXPECT_EQ(tap.noise_threshold, 4.0f);
  EXPECT_TRUE(tap.search_parallel_wires);
  EXPECT_FALSE(tap.start_retouch);
  EXPECT_FALSE(tap.show_debug);
  EXPECT_FALSE(tap.save_small_image);
  EXPECT_EQ(tap.use_edge_filter, 0);
  EXPECT_STREQ(tap.getName(), "FindWireParameters");
  // The help text has the form "name=default [min, max] description".
  EXPECT_EQ(tap.getDescriptor(tap.signal_to_noise)->getHelpText(),
            "signal_to_noise=3 [1, 10] minimal signal to noise ratio when algorithm thinks it is a gap");
  // Only some parameters carry the user flag: signal_to_noise does, finger_radius does not.
  EXPECT_TRUE(tap.getDescriptor(tap.signal_to_noise)->getUserFlag());
  EXPECT_FALSE(tap.getDescriptor(tap.finger_radius)->getUserFlag());

  // Descriptor names are checked as they stand, which is why "start point fade" and "debug" differ
  // from the member names.
  const char* const order[] = {"finger_radius", "signal_to_noise", "minimal_filter_response", "max_allowed_gap",
                               "m_stop_at_first_gap", "shift_dev", "non_straight_penalty", "start point fade",
                               "noise_threshold", "search_parallel_wires", "start_retouch", "debug", "show_debug",
                               "save_small_image", "use_edge_filter", "m_start_point"};
  // The index order is part of the contract, so inserting a descriptor anywhere shifts every later
  // index and fails this loop.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(tap.getParameterDescriptor(n)->getName(), order[n]) << n;

  FindWireByTwoPointsParameters twoPoints;
  twoPoints.setDefaults();
  EXPECT_EQ(twoPoints.max_area_multiplier, 10.0f);
  EXPECT_FALSE(twoPoints.continue_start);
  // The two-point parameters report the same name as the tap parameters; only the path parameters
  // have a name of their own.
  EXPECT_STREQ(twoPoints.getName(), "FindWireParameters");
  FindWireByPathParameters path;
  path.setDefaults();
  EXPECT_FALSE(path.continue_wire);
  EXPECT_STREQ(path.getName(), "FindWireByPathParameters");
}

TEST(FindWireParameters, TwoPointMarkersAreRedrawnNotAccumulated) {
  FindWireByTwoPointsParameters parameters;
  parameters.setDefaults();
  // Clicking with the edit pointer is what counts as a clicked start point; assigning end_point
  // directly is enough for the end.
  parameters.getDescriptor(parameters.m_start_point)->click({10, 20}, algotest::KParameterEditPointer);
  parameters.end_point = {90, 60};
  // Calling the update twice must still leave three shapes, not six: each call replaces the
  // previous markers.
  parameters.updateDebugOutput();
  parameters.updateDebugOutput();
  const auto shapes = algotest::DebugOutputTestApi::shapes(parameters.debug);
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].kind, algotest::DebugOutput::KCircle);
  EXPECT_EQ(shapes[1].kind, algotest::DebugOutput::KLine);
  EXPECT_EQ(shapes[1].color, 0xFF0000u);
  // The third shape sits at the end point (x = 90) with size 10.
  EXPECT_EQ(shapes[2].p1.x, 90.0f);
  EXPECT_EQ(shapes[2].size, 10.0f);

  // Without a clicked start point only its circle is drawn.
  parameters.setDefaults();
  parameters.updateDebugOutput();
  EXPECT_EQ(algotest::DebugOutputTestApi::shapes(parameters.debug).size(), 1u);
}

TEST(TwoPointsSlices, SeventyPixelsGiveElevenSlicesWidestInTheMiddle) {
  // 70 / 0.7 gives a segment length of 100 pixels; the expected slices lie 9 pixels apart from 0
  // to 90.
  const auto slices = FindWireByTwoPointsAlgorithm::sliceLayout(static_cast<int>(70.0f / 0.7f), 10, 1.0f);
  ASSERT_EQ(slices.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(slices[i].along, 9 * i);
  // The end slices start from the base deviation of 10. The widest slices, at 19, are the two in
  // the middle, and the far end ends at 13, so the widening is not symmetric.
  EXPECT_EQ(slices[0].kDev, 10);
  EXPECT_EQ(slices[5].kDev, 19);
  EXPECT_EQ(slices[6].kDev, 19);
  EXPECT_EQ(slices[10].kDev, 13);
  // The default multiplier of 10 leaves the widening to the segment's length.
  EXPECT_EQ(FindWireByTwoPointsAlgorithm::sliceLayout(100, 10, 10.0f)[5].kDev, 19);
  // A segment of 5 pixels is shorter than one slice spacing and gets a single slice.
  EXPECT_EQ(FindWireByTwoPointsAlgorithm::sliceLayout(5, 10, 10.0f).size(), 1u);
}

TEST(WireFilterAngle, FoldsDirectionsIntoHalfATurn) {
  EXPECT_EQ(wireFilterAngle(0.0f, 1.0f), 0) << "vertical";
  EXPECT_EQ(wireFilterAngle(1.0f, 0.0f), 90) << "horizontal";
  EXPECT_EQ(wireFilterAngle(0.0f, -1.0f), 0) << "180 folds to 0";
  // Negative angles are rounded by adding one half and truncating toward zero: -90 becomes -89.
  EXPECT_EQ(wireFilterAngle(-1.0f, 0.0f), 91);
  // The diagonal (-1, -1) folds to 46, one degree off 45, because of the same rounding of negative
  // angles.
  EXPECT_EQ(wireFilterAngle(-1.0f, -1.0f), 46);
}

TEST(ClipSegment, KeepsThePartInsideTheRectangle) {
  vect2<float> p{-10.0f, 5.0f};
  vect2<float> q{10.0f, 5.0f};
  // The horizontal segment from x = -10 to 10 at y = 5 is cut to the rectangle's edges x = 0 and x
  // = 8, with y unchanged.
  ASSERT_TRUE(clipSegment(p, q, 0.0f, 0.0f, 8.0f, 8.0f));
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(q.x, 8.0f);
  EXPECT_EQ(p.y, 5.0f);
  vect2<float> a{-5.0f, -5.0f};
  vect2<float> b{-1.0f, 20.0f};
  // This segment runs from x = -5 to x = -1, wholly left of the rectangle, so clipping fails.
  EXPECT_FALSE(clipSegment(a, b, 0.0f, 0.0f, 8.0f, 8.0f));
}

TEST(CurveApproximator, StraightPathsCollapseAndCornersStay) {
  algotest::ImagePath straight;
  // Integer division gives y steps of 0, 0, 1, 1 up to 5. Each point is well within tolerance 10
  // of the chord from (0, 0) to (100, 5), so only the ends survive.
  for (int x = 0; x <= 100; x += 10) straight.push_back({x, x / 20});
  const auto ends = CurveApproximator(10.0f).approximate(straight);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0], straight.front());
  EXPECT_EQ(ends[1], straight.back());

  algotest::ImagePath bent;
  for (int x = 0; x <= 50; x += 10) bent.push_back({x, 0});
  for (int y = 10; y <= 50; y += 10) bent.push_back({50, y});
  // The L-shaped path keeps its two ends and the corner at (50, 0).
  const auto corners = CurveApproximator(5.0f).approximate(bent);
  ASSERT_EQ(corners.size(), 3u);
  EXPECT_EQ(corners[1], (algotest::ImagePoint{50, 0}));
  // A single-point path comes back unchanged, as one point.
  EXPECT_EQ(CurveApproximator(5.0f).approximate(algotest::ImagePath{{3, 4}}).size(), 1u);
}

// Constructing with a zero tolerance aborts on the assertion whose text contains "max_delta>0".
TEST(CurveApproximatorDeathTest, NeedsAPositiveTolerance) { EXPECT_DEATH(CurveApproximator(0.0f), "max_delta>0"); }

TEST(WireAlgorithms, NamesAndParameterFactories) {
  const std::unique_ptr<FindWireByTapAlgorithm> tap(createFindWireByTapAlgorithm());
  const std::unique_ptr<FindWireByPathAlgorithm> path(createFindWireByPathAlgorithm());
  FindWireByTwoPointsAlgorithm twoPoints;
  EXPECT_EQ(tap->getName(), "Find Wire By Tap");
  EXPECT_EQ(path->getName(), "Wire Selection By User Path");
  EXPECT_EQ(twoPoints.getName(), "Wire Selection By Two Points Algorithm");
  EXPECT_EQ(tap->getDescription(), "Algorithm for selecting wires by click on one point");
  const std::unique_ptr<algotest::AlgoParameters> parameters(path->createParameters());
  EXPECT_STREQ(parameters->getName(), "FindWireByPathParameters");
}

TEST(WireAlgorithms, TwoPointsOutsideThePhotoFindNothing) {
  SyntheticWirePhoto photo(60, 40);
  FindWireByTwoPointsParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = {-50, -10};
  parameters.end_point = {-5, -30};
  // The outputs are preset to non-empty values so that the test sees the algorithm reset them
  // rather than leave them alone.
  parameters.wire_points = {{1, 1}};
  parameters.wire_width = 7;
  FindWireByTwoPointsAlgorithm().processImage(photo.indexer(), photo.indexer(), parameters);
  EXPECT_TRUE(parameters.wire_points.empty());
  EXPECT_EQ(parameters.wire_width, 0.0f);
  EXPECT_TRUE(parameters.prohibited_points.empty());
}

TEST(WireAlgorithms, PathOfOnePointTracesNothing) {
  SyntheticWirePhoto photo(60, 40);
  FindWireByPathParameters parameters;
  parameters.setDefaults();
  // One point is too short a path to trace; the preset width must come back as zero.
  parameters.user_provided_path = {{10, 10}};
  parameters.wire_width = 7;
  FindWireByPathAlgorithm().processImage(photo.indexer(), photo.indexer(), parameters);
  EXPECT_TRUE(parameters.wire_points.empty());
  EXPECT_EQ(parameters.wire_width, 0.0f);
}

TEST(WireAlgorithmsDeathTest, TapNeedsAnRgbaImage) {
  // A one-channel image violates the tap algorithm's requirement of four channels; the parentheses
  // in the expected message are escaped because EXPECT_DEATH treats it as a regular expression.
  algotest::PlainImage<unsigned char> grey(20, 20, 1);
  std::fill(grey.getData(), grey.getData() + grey.getDataSize(), 100);
  algotest::ImageIndexer<unsigned char> indexer = grey.getIndexer();
  FindWireByTapParameters parameters;
  parameters.setDefaults();
  EXPECT_DEATH(FindWireByTapAlgorithm().processImage(indexer, indexer, parameters), "in.getNumChannels\\(\\) == 4");
}

TEST(WireAlgorithms, TwoPointsContinuedPastTheEndFollowTheWire) {
  SyntheticWirePhoto photo(300, 120);
  photo.drawWire({{-10.0f, 60.5f}, {310.0f, 60.5f}}, 3.0f);
  FindWireByTwoPointsParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = {200, 60};
  parameters.end_point = {100, 60};
  parameters.continue_end = true;
  // The end point lies left of the start, so continue_end follows the wire leftwards past x = 100.
  FindWireByTwoPointsAlgorithm().processImage(photo.indexer(), photo.indexer(), parameters);
  ASSERT_FALSE(parameters.wire_points.empty());
  // The curve runs from the start point past the end point to the photo's left edge.
  EXPECT_GT(parameters.wire_points.front().x, 190.0f);
  EXPECT_LT(parameters.wire_points.back().x, 5.0f);
  for (size_t n = 1; n < parameters.wire_points.size(); ++n) {
    // Points may step back to the right by at most one pixel, so the course runs monotonically
    // toward the left edge.
    EXPECT_LE(parameters.wire_points[n].x, parameters.wire_points[n - 1].x + 1.0f) << n;
    EXPECT_NEAR(parameters.wire_points[n].y, 61.0f, 1.5f);
  }
  // Only the start side, which is not followed, forbids 19 points past it.
  ASSERT_EQ(parameters.prohibited_points.size(), 19u);
  EXPECT_GT(parameters.prohibited_points.back().x, 280.0f);
}

TEST(WireAlgorithms, ParallelWireBesideTheTappedOneIsProhibited) {
  SyntheticWirePhoto photo(300, 160);
  photo.drawWire({{-10.0f, 60.5f}, {310.0f, 60.5f}}, 3.0f);
  photo.drawWire({{-10.0f, 80.5f}, {310.0f, 80.5f}}, 3.0f);
  const std::unique_ptr<FindWireByTapAlgorithm> algorithm(createFindWireByTapAlgorithm());
  FindWireByTapParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = {150, 61};
  // The tap at y = 61 lies on the upper wire; the lower wire lies 20 pixels below it.
  algorithm->processImage(photo.indexer(), photo.indexer(), parameters);

  for (const vect2<float>& p : parameters.wire_points) EXPECT_NEAR(p.y, 61.0f, 1.5f);
  ASSERT_FALSE(parameters.prohibited_points.empty());
  // Each prohibited location contributes a 3 x 3 block of points, so the count is a multiple of 9.
  EXPECT_EQ(parameters.prohibited_points.size() % 9, 0u) << "clusters of 3 x 3";
  for (const vect2<float>& p : parameters.prohibited_points) {
    EXPECT_GT(std::fabs(p.y - 61.0f), 6.0f) << "nothing within the band of the tapped wire";
  }
  // The parallel wire is covered along its whole length. (The normalised filter also answers where
  // a wire just enters its window, so clusters appear 8 pixels off either wire as well.)
  for (float x = 20.0f; x <= 280.0f; x += 20.0f) {
    // A sample counts as covered when some prohibited point lies within 4 pixels in x and 2 in y
    // of the lower wire's centre.
    const bool covered = std::any_of(parameters.prohibited_points.begin(), parameters.prohibited_points.end(),
                                     [x](const vect2<float>& p) { return std::fabs(p.x - x) <= 4.0f && std::fabs(p.y - 81.0f) <= 2.0f; });
    EXPECT_TRUE(covered) << "x = " << x;
  }
}

TEST(WireAlgorithms, TapsWithSavingOnWriteNumberedCropsIntoTheDocumentsFolder) {
  testsupport::TemporaryFolder dataHome;
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string oldValue = old ? old : "";
  // The data home is redirected to a temporary folder so that the saved crops land where the test
  // can find and remove them.
  setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);

  SyntheticWirePhoto photo(120, 90);
  photo.drawWire({{-10.0f, 45.5f}, {130.0f, 45.5f}}, 3.0f);
  const std::unique_ptr<FindWireByTapAlgorithm> algorithm(createFindWireByTapAlgorithm());
  FindWireByTapParameters parameters;
  parameters.setDefaults();
  parameters.save_small_image = true;
  parameters.m_start_point = {60, 45};
  // A separate output, since the search paints its responses into the output's colours.
  SyntheticWirePhoto output(120, 90);
  algorithm->processImage(photo.indexer(), output.indexer(), parameters);
  // The second tap must write the next number, out001.jpg, next to out000.jpg rather than
  // overwriting it.
  algorithm->processImage(photo.indexer(), output.indexer(), parameters);
  // The environment is restored before any ASSERT can return early, so later tests see the
  // original value.
  old ? setenv("XDG_DATA_HOME", oldValue.c_str(), 1) : unsetenv("XDG_DATA_HOME");

  const std::filesystem::path documents = dataHome.path() / "mendora/Documents";
  EXPECT_TRUE(std::filesystem::exists(documents / "out000.jpg"));
  ASSERT_TRUE(std::filesystem::exists(documents / "out001.jpg"));
  int width = 0;
  int height = 0;
  void* pixels =
      algotest::JpgImageProvider().readBitmapFromFile((documents / "out001.jpg").string(), 0, &width, &height, nullptr);
  ASSERT_NE(pixels, nullptr);
  // Each crop is 401 x 401 pixels. Its corner falls outside the 120 x 90 photo, and row 200 runs
  // through the tapped wire.
  EXPECT_EQ(width, 401);
  EXPECT_EQ(height, 401);
  const unsigned char* rgba = static_cast<unsigned char*>(pixels);
  EXPECT_LT(rgba[0], 20) << "beyond the photo the crop is black";
  EXPECT_GT(rgba[4 * (401 * 180 + 150)], 120) << "the photo's background 20 pixels above the wire";
  EXPECT_LT(rgba[4 * (401 * 200 + 150)], 110) << "the wire through the tap";
  // The bitmap read from the file is released with std::free.
  std::free(pixels);
}

}  // namespace
}  // namespace FindWires
