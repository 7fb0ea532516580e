// Tessellation of simple and self-crossing polygons into triangles (non-zero winding).
#include "OpenGL/GLUtils/PolygonTessellation.h"

#include "OpenGL/GLUtils/MyGL.h"
#include "algotest/sysutils/Random.h"
#include "tests/common/OpenGL/GLUtils/ScreenDrawingTest.h"

#include <GLES2/gl2.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Exact equality lets the gmock matchers below compare vertices.
struct Point {
  float x, y;
  bool operator==(const Point&) const = default;
};

struct Triangle {
  Point a, b, c;
};

// Collects the reported primitives as separate triangles, whatever primitive type carried them.
class TriangleCollector : public PolygonCallbackFunctor {
 public:
  // Counts one primitive per call and turns it into triangles: a list takes three vertices at a
  // time, a strip slides a window one vertex at a time, and a fan pins v[0]; for example five
  // strip vertices give three triangles, and any vertices left over after the last full triangle
  // are dropped.
  void operator()(const float* xyz, int count, unsigned int type) override {
    ++primitives;
    std::vector<Point> v;
    for (int i = 0; i < count; ++i) {
      v.push_back({xyz[i * 3], xyz[i * 3 + 1]});
      EXPECT_EQ(xyz[i * 3 + 2], 0.0f);
    }
    for (int i = 0; i + 2 < count;) {
      switch (type) {
        case GL_TRIANGLES:
          triangles.push_back({v[i], v[i + 1], v[i + 2]});
          i += 3;
          break;
        case GL_TRIANGLE_STRIP:
          triangles.push_back({v[i], v[i + 1], v[i + 2]});
          ++i;
          break;
        case GL_TRIANGLE_FAN:
          triangles.push_back({v[0], v[i + 1], v[i + 2]});
          ++i;
          break;
        default:
          // Stops at the first unknown type so that one failure is reported for the primitive.
          ADD_FAILURE() << "unexpected primitive type " << type;
          return;
      }
    }
  }

  // Three vertices per triangle, with shared vertices repeated.
  std::vector<Point> vertices() const {
    std::vector<Point> all;
    for (const Triangle& t : triangles) all.insert(all.end(), {t.a, t.b, t.c});
    return all;
  }

  float area() const {
    float sum = 0;
    // Uses the absolute value, so strip triangles of either orientation add their area.
    for (const Triangle& t : triangles) sum += std::fabs(cross(t.a, t.b, t.c)) / 2;
    return sum;
  }

  // How many triangles hold the point strictly inside (an exact fill covers inner points once).
  int coverage(Point p) const {
    int n = 0;
    for (const Triangle& t : triangles) {
      // A point counts only when all three signs agree; a point on an edge gives a zero and is
      // counted by no triangle, so samples are kept off edges.
      const float d1 = cross(t.a, t.b, p), d2 = cross(t.b, t.c, p), d3 = cross(t.c, t.a, p);
      if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) ++n;
    }
    return n;
  }

  int primitives = 0;
  std::vector<Triangle> triangles;

 private:
  // Twice the signed area of a, b, c: positive when c lies to the left of a→b.
  static float cross(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
};

class PolygonTessellationTest : public ::testing::Test {
 protected:
  // The callback is global, so TearDown clears it; otherwise a later call would reach a destroyed
  // collector.
  void SetUp() override { setPolygonCallbackFunc(&collector); }
  void TearDown() override { setPolygonCallbackFunc(nullptr); }

  TriangleCollector collector;
};

TEST_F(PolygonTessellationTest, SquareIsFilledByTrianglesOnItsCorners) {
  ASSERT_TRUE(calcPoly({0, 0, 10, 0, 10, 10, 0, 10}));

  EXPECT_GE(collector.primitives, 1);
  EXPECT_FLOAT_EQ(collector.area(), 100.0f);
  // Every vertex is a corner: the tessellator adds no points for a convex outline.
  EXPECT_THAT(collector.vertices(), ::testing::Each(::testing::AnyOf(Point{0, 0}, Point{10, 0}, Point{10, 10}, Point{0, 10})));
  for (Point inside : {Point{1, 2}, Point{4, 6.5f}, Point{9, 2}, Point{3, 8.5f}}) EXPECT_EQ(collector.coverage(inside), 1);
  EXPECT_EQ(collector.coverage({11, 5}), 0);
}

TEST_F(PolygonTessellationTest, FigureEightFillsBothLoopsThroughTheCrossingVertex) {
  // The two edges cross at (5, 5); the loops run in opposite directions.
  ASSERT_TRUE(calcPoly({0, 0, 10, 10, 10, 0, 0, 10}));

  // The two loops are triangles of area 25 each, meeting at the crossing (5, 5); (5, 2) and (5, 8)
  // lie between the loops.
  EXPECT_FLOAT_EQ(collector.area(), 50.0f);
  EXPECT_THAT(collector.vertices(), ::testing::Contains(Point{5, 5}));
  EXPECT_EQ(collector.coverage({2, 5}), 1);
  EXPECT_EQ(collector.coverage({8, 5}), 1);
  EXPECT_EQ(collector.coverage({5, 2}), 0);
  EXPECT_EQ(collector.coverage({5, 8}), 0);
}

TEST_F(PolygonTessellationTest, RegionWoundTwiceIsFilledUnderTheNonZeroRule) {
  // A pentagram: its centre is encircled twice, which an even-odd fill would leave empty.
  std::vector<float> star;
  for (int i = 0; i < 5; ++i) {
    // Steps of 4π/5 visit every second point of a pentagon of radius 40 around (50, 50); i = 0
    // gives the tip (50, 90).
    const double angle = M_PI / 2 + i * 4 * M_PI / 5;
    star.push_back(static_cast<float>(50 + 40 * std::cos(angle)));
    star.push_back(static_cast<float>(50 + 40 * std::sin(angle)));
  }
  ASSERT_TRUE(calcPoly(star));

  EXPECT_EQ(collector.coverage({50, 50}), 1);
  EXPECT_EQ(collector.coverage({50, 88}), 1);  // the tip at the top
  EXPECT_EQ(collector.coverage({20, 85}), 0);  // between two tips
}

// How many times the closed polygon winds around p, counter-clockwise positive.
int windingNumber(const std::vector<float>& xy, Point p) {
  // Counts an upward crossing with p on its left as +1 and a downward crossing with p on its right
  // as -1; the half-open test a.y <= p.y < b.y keeps a vertex at p's height from being counted
  // twice.
  int winding = 0;
  const size_t n = xy.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const Point a{xy[2 * i], xy[2 * i + 1]};
    const Point b{xy[2 * ((i + 1) % n)], xy[2 * ((i + 1) % n) + 1]};
    const float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
    if (a.y > p.y && b.y <= p.y && side < 0) --winding;
  }
  return winding;
}

TEST_F(PolygonTessellationTest, LassoCrossingItselfHundredsOfTimesIsFilledByItsWinding) {
  // The star {401/3} crosses itself 802 times, more crossings than the vertex buffer holds.
  std::vector<float> star;
  for (int i = 0; i < 401; ++i) {
    // Each step advances 3/401 of a turn; 401 and 3 share no factor, so the loop visits all 401
    // points before closing.
    const double angle = 2 * M_PI * 3 * i / 401;
    star.push_back(static_cast<float>(1000 * std::cos(angle)));
    star.push_back(static_cast<float>(1000 * std::sin(angle)));
  }
  ASSERT_TRUE(calcPoly(star));

  // Off-grid sample points, so that none lies on an edge.
  int wrong = 0;
  for (int gy = 0; gy < 60; ++gy) {
    for (int gx = 0; gx < 60; ++gx) {
      // A 60x60 grid at spacing 33.37 spans about -1000..969 on each axis.
      const Point p{-1000 + 33.37f * gx + 0.113f, -1000 + 33.37f * gy + 0.271f};
      const int expected = windingNumber(star, p) != 0 ? 1 : 0;
      if (collector.coverage(p) != expected) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "of 3600 sample points";
}

// Lassos long enough that one primitive outgrows the vertex buffer, one per primitive kind the
// tessellator picks: a smooth circle becomes a strip, a pie slice a fan, a jagged outline batches
// of single triangles.
struct LongLasso {
  const char* name;
  std::vector<float> xy;
  Point inside;

  friend void PrintTo(const LongLasso& lasso, std::ostream* out) { *out << lasso.name; }
};

// A circle of radius 1000 whose points are moved outwards at random by up to `jitter`.
std::vector<float> circle(int points, double jitter) {
  // A fixed seed gives each call the same jitter, so the parameters are the same on every run.
  sysutils::seedRandom(7);
  std::vector<float> xy;
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * M_PI * i / points;
    // jitter times random() is already a double, so the division gives a fraction of jitter rather
    // than truncating.
    const double radius = 1000 + jitter * sysutils::random() / sysutils::KRandomMax;
    xy.push_back(static_cast<float>(radius * std::cos(angle)));
    xy.push_back(static_cast<float>(radius * std::sin(angle)));
  }
  return xy;
}

std::vector<float> pieSlice(int arcPoints) {
  // The apex at the origin followed by a quarter arc from 0 to π/2 inclusive; at least two arc
  // points are needed for the step.
  std::vector<float> xy{0, 0};
  for (int i = 0; i < arcPoints; ++i) {
    const double angle = M_PI / 2 * i / (arcPoints - 1);
    xy.push_back(static_cast<float>(1000 * std::cos(angle)));
    xy.push_back(static_cast<float>(1000 * std::sin(angle)));
  }
  return xy;
}

float shoelaceArea(const std::vector<float>& xy) {
  // Summed in double because products of coordinates near 1000 lose precision in float; the
  // absolute value makes the result independent of orientation.
  double twice = 0;
  const size_t n = xy.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    twice += double(xy[2 * i]) * xy[2 * j + 1] - double(xy[2 * j]) * xy[2 * i + 1];
  }
  return static_cast<float>(std::fabs(twice) / 2);
}

class LongLassoTest : public PolygonTessellationTest, public ::testing::WithParamInterface<LongLasso> {};

TEST_P(LongLassoTest, IsFilledWhole) {
  ASSERT_TRUE(calcPoly(GetParam().xy));

  // More than one primitive shows that the lasso was split across batches.
  EXPECT_GT(collector.primitives, 1);
  // A relative tolerance of 1e-5 of the true area.
  EXPECT_NEAR(collector.area(), shoelaceArea(GetParam().xy), shoelaceArea(GetParam().xy) * 1e-5);
  EXPECT_EQ(collector.coverage(GetParam().inside), 1);
}

// Each inside point lies within its outline: (0, 999) just inside radius 1000, (700, 700) at
// radius about 990, and (990, 0) inside a circle whose points are never closer than 1000.
INSTANTIATE_TEST_SUITE_P(PolygonTessellation, LongLassoTest,
                         ::testing::Values(LongLasso{"Strip", circle(2000, 0), {0, 999}},
                                           LongLasso{"Fan", pieSlice(1200), {700, 700}},
                                           LongLasso{"Triangles", circle(2000, 40), {990, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolygonTessellationTest, TrailingSingleFloatIsIgnored) {
  // The odd float at the end belongs to no point and is left out.
  ASSERT_TRUE(calcPoly({0, 0, 10, 0, 10, 10, 0, 10, 77}));

  EXPECT_FLOAT_EQ(collector.area(), 100.0f);
}

TEST_F(PolygonTessellationTest, FewerThanThreePointsGiveNoPrimitive) {
  // Zero, one and two points, and two points followed by a stray float.
  for (const std::vector<float>& degenerate : {std::vector<float>{}, {1, 2}, {0, 0, 10, 10}, {0, 0, 10, 10, 5}}) {
    ASSERT_TRUE(calcPoly(degenerate));
  }
  EXPECT_EQ(collector.primitives, 0);
}

TEST_F(PolygonTessellationTest, WithoutReceiverTessellationStillSucceeds) {
  setPolygonCallbackFunc(nullptr);

  EXPECT_TRUE(calcPoly({0, 0, 10, 0, 10, 10, 0, 10}));
  // The collector is no longer registered, so it sees nothing.
  EXPECT_EQ(collector.primitives, 0);
}

}  // namespace

namespace {

using RenderPolyTest = mendora_test::ScreenDrawingTest;

TEST_F(RenderPolyTest, FillsBothLoopsOfAFigureEightInTheCurrentColour) {
  // The loops are the left triangle (8,8), (32,32), (8,56) and its mirror on the right; (32, 16)
  // and (32, 48) lie between them.
  ASSERT_TRUE(renderPoly({8, 8, 56, 56, 56, 8, 8, 56}));

  EXPECT_TRUE(pixelIs(16, 32, kRed));
  EXPECT_TRUE(pixelIs(48, 32, kRed));
  EXPECT_TRUE(pixelIs(32, 16, kClear));
  EXPECT_TRUE(pixelIs(32, 48, kClear));
}

TEST_F(RenderPolyTest, FillsTheTwiceWoundCentreOfAStarMovedByTheView) {
  // A radius-30 star around the origin; the view translation moves it to (32, 32), so its top tip
  // reaches (32, 62).
  std::vector<float> star;
  for (int i = 0; i < 5; ++i) {
    const double angle = M_PI / 2 + i * 4 * M_PI / 5;
    star.push_back(static_cast<float>(30 * std::cos(angle)));
    star.push_back(static_cast<float>(30 * std::sin(angle)));
  }
  MyGL::pushMatrix();
  MyGL::translateF(32, 32, 0);
  ASSERT_TRUE(renderPoly(star));
  MyGL::popMatrix();

  EXPECT_TRUE(pixelIs(32, 32, kRed));
  EXPECT_TRUE(pixelIs(32, 58, kRed));  // the top tip
  EXPECT_TRUE(pixelIs(10, 52, kClear));
}

}  // namespace
