// Distance from a point to the removal's guide line, short and long segments alike.
#include "algotest/algorithms/retouch/GuidePolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct DistanceCase {
  const char* name;
  std::vector<vect2<int>> guide;
  vect2<int> point;
  double expected;
};

// A guide across a large photo's downscaled copy gives squared cross products far beyond 32 bits:
// (1000 * -1500 - 1500 * 3000)^2 = 3.6e13 for the long diagonal.
TEST(GuidePolyline, DistanceIsToTheNearestSegmentOrEnd) {
  const DistanceCase cases[] = {
      {"no points", {}, {5, 5}, std::numeric_limits<double>::infinity()},
      {"one point", {{3, 4}}, {0, 0}, 5.0},
      {"foot on the segment", {{0, 10}, {100, 10}}, {40, 13}, 3.0},
      {"past the last end", {{0, 10}, {100, 10}}, {104, 13}, 5.0},
      {"second segment nearer", {{0, 0}, {50, 0}, {50, 50}}, {47, 30}, 3.0},
      {"long diagonal", {{0, 0}, {3000, 1000}}, {1500, 2500}, std::sqrt(3.6e13 / 1e7)},
      {"long diagonal, far side", {{-2000, 4000}, {4000, -2000}}, {3000, 3000}, std::sqrt(2.0) * 2000},
  };
  for (const DistanceCase& c : cases) {
    retouch::GuidePolyline guide;
    for (const vect2<int>& p : c.guide) guide.append(p);
    const double distance = guide.distance(c.point.x, c.point.y);
    if (std::isinf(c.expected)) {
      EXPECT_TRUE(std::isinf(distance)) << c.name;
    } else {
      EXPECT_NEAR(distance, c.expected, 1e-6) << c.name;
    }
  }
}

}  // namespace
