// The three wire searches on drawn photos: course, width and reach of the wire they find.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "SyntheticWirePhoto.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByPathAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTwoPointsAlgorithm.h"

namespace FindWires {
namespace {

constexpr int KSearchImageWidth = 400;
constexpr int KSearchImageHeight = 300;
constexpr float KWireWidth = 3.0f;
constexpr float KCourseTolerance = 1.5f;
const vect2<float> KCentre{200.0f, 150.0f};
// 30 degrees below the x axis.
const vect2<float> KAlong{0.8660254f, 0.5f};
const vect2<float> KAcross{-0.5f, 0.8660254f};

vect2<float> onLine(float t, float offset = 0.0f) {
  return {KCentre.x + t * KAlong.x + offset * KAcross.x, KCentre.y + t * KAlong.y + offset * KAcross.y};
}

algotest::ImagePoint pixelAt(const vect2<float>& p) {
  return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

struct Background {
  const char* name;
  bool textured;
};

class WireAt30Degrees : public testing::TestWithParam<Background> {
 protected:
  void SetUp() override {
    if (GetParam().textured) m_photo.fillTexture(0, 0, KSearchImageWidth, KSearchImageHeight, 7);
    m_line = {onLine(-400.0f), onLine(400.0f)};
    m_photo.drawWire(m_line, KWireWidth);
  }

  // Every found point lies on the drawn wire; returns the extent of the points along it.
  std::pair<float, float> expectOnWire(const std::vector<vect2<float>>& points) {
    EXPECT_FALSE(points.empty());
    float lowest = 1e9f;
    float highest = -1e9f;
    for (const vect2<float>& p : points) {
      EXPECT_LE(distanceToPolyline(p, m_line), KCourseTolerance) << "point " << p.x << ", " << p.y;
      const float t = (p.x - KCentre.x) * KAlong.x + (p.y - KCentre.y) * KAlong.y;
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
  parameters.m_start_point = pixelAt(onLine(100.0f));
  parameters.end_point = pixelAt(onLine(-100.0f));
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
    parameters.user_provided_path.push_back(pixelAt(onLine(-120.0f + 30.0f * static_cast<float>(n), offsets[n])));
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
  parameters.m_start_point = pixelAt(onLine(10.0f, 3.0f));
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
    const algotest::ImagePoint p = pixelAt(onLine(t));
    marked += m_photo.indexer()(p.x, p.y)[3] == 128;
  }
  EXPECT_EQ(marked, 41);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, WireAt30Degrees,
                         testing::Values(Background{"smooth", false}, Background{"textured", true}),
                         [](const testing::TestParamInfo<Background>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace FindWires
