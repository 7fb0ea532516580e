// The three wire searches on drawn photos: course, width and reach of the wire they find.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "SlantedWireScene.h"
#include "SyntheticWirePhoto.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByPathAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTwoPointsAlgorithm.h"

namespace FindWires {
namespace {

constexpr int KSearchImageWidth = 400;
constexpr int KSearchImageHeight = 300;
constexpr float KCourseTolerance = 1.5f;
const SlantedLine KSearchLine{{200.0f, 150.0f}};

algotest::ImagePoint pixelAt(const vect2<float>& p) {
  return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

class WireAt30Degrees : public testing::TestWithParam<Background> {
 protected:
  void SetUp() override {
    if (GetParam().textured) m_photo.fillTexture(0, 0, KSearchImageWidth, KSearchImageHeight, 7);
    m_line = {KSearchLine.at(-400.0f), KSearchLine.at(400.0f)};
    m_photo.drawWire(m_line, KWireWidth);
  }

  // Every found point lies on the drawn wire; returns the extent of the points along it.
  std::pair<float, float> expectOnWire(const std::vector<vect2<float>>& points) {
    EXPECT_FALSE(points.empty());
    float lowest = 1e9f;
    float highest = -1e9f;
    for (const vect2<float>& p : points) {
      EXPECT_LE(distanceToPolyline(p, m_line), KCourseTolerance) << "point " << p.x << ", " << p.y;
      const float t = KSearchLine.positionAlong(p);
      lowest = std::min(lowest, t);
      highest = std::max(highest, t);
    }
    return {lowest, highest};
  }

  SyntheticWirePhoto m_photo{KSearchImageWidth, KSearchImageHeight};
  Polyline m_line;
};

TEST_P(WireAt30Degrees, TwoPointsFindTheCourseBetweenThemAndItsWidth) {
  FindWireByTwoPointsAlgorithm algorithm;
  FindWireByTwoPointsParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = pixelAt(KSearchLine.at(100.0f));
  parameters.end_point = pixelAt(KSearchLine.at(-100.0f));
  algorithm.processImage(m_photo.indexer(), m_photo.indexer(), parameters);

  const auto [lowest, highest] = expectOnWire(parameters.wire_points);
  // The slices run from the end point to one slice (about 7 pixels) short of the start point.
  EXPECT_LT(lowest, -99.0f);
  EXPECT_GT(highest, 90.0f);
  EXPECT_GE(parameters.wire_width, 2.5f);
  EXPECT_LE(parameters.wire_width, 3.5f);
  EXPECT_EQ(parameters.prohibited_points.size(), 38u) << "19 past each end that was not followed";
}

TEST_P(WireAt30Degrees, RoughPathFindsTheCourseAndItsWidth) {
  const std::unique_ptr<FindWireByPathAlgorithm> algorithm(createFindWireByPathAlgorithm());
  FindWireByPathParameters parameters;
  parameters.setDefaults();
  // Drawn by hand: up to 4 pixels off the wire, with a kink in the middle.
  const float offsets[] = {3, -2, 4, 1, -3, -4, 2, 3, 0};
  for (int n = 0; n < 9; ++n) {
    parameters.user_provided_path.push_back(pixelAt(KSearchLine.at(-120.0f + 30.0f * static_cast<float>(n), offsets[n])));
  }
  algorithm->processImage(m_photo.indexer(), m_photo.indexer(), parameters);

  const auto [lowest, highest] = expectOnWire(parameters.wire_points);
  EXPECT_LT(lowest, -110.0f);
  EXPECT_GT(highest, 110.0f);
  EXPECT_GE(parameters.wire_width, 2.5f);
  EXPECT_LE(parameters.wire_width, 3.5f);
}

TEST_P(WireAt30Degrees, TapBesideTheWireFollowsItToBothEdgesOfThePhoto) {
  const std::unique_ptr<FindWireByTapAlgorithm> algorithm(createFindWireByTapAlgorithm());
  FindWireByTapParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = pixelAt(KSearchLine.at(10.0f, 3.0f));
  algorithm->processImage(m_photo.indexer(), m_photo.indexer(), parameters);

  const auto [lowest, highest] = expectOnWire(parameters.wire_points);
  // The wire leaves the photo at t = -231 (left edge) and t = +231 (right edge).
  EXPECT_LT(lowest, -220.0f);
  EXPECT_GT(highest, 220.0f);
  EXPECT_GE(parameters.wire_width, 2.5f);
  EXPECT_LE(parameters.wire_width, 3.5f);
  // The band of the wire's width is marked for removal along the whole course.
  int marked = 0;
  for (float t = -200.0f; t <= 200.0f; t += 10.0f) {
    const algotest::ImagePoint p = pixelAt(KSearchLine.at(t));
    marked += m_photo.indexer()(p.x, p.y)[3] == 128;
  }
  EXPECT_EQ(marked, 41);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, WireAt30Degrees,
                         allBackgrounds(), backgroundName);

}  // namespace
}  // namespace FindWires
