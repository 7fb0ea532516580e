// The bubble bridge: contact points and handles against hand-computed values, the cases with no
// bridge, and what the view fills.
#include "Retouch/Sources/Controls/viewGeometry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Type = ui::BezierPath::ElementType;

std::unique_ptr<ui::View> circle(double x, double y, double radius) {
  return std::make_unique<ui::View>(ui::Rect{x - radius, y - radius, 2 * radius, 2 * radius});
}

// The path's points in order: move, two controls and the end of the first curve, the line's end,
// two controls and the end of the second curve.
std::vector<ui::Point> pointsOf(const ui::BezierPath& path) {
  std::vector<ui::Point> points;
  for (const auto& element : path.elements()) points.insert(points.end(), element.points.begin(), element.points.end());
  return points;
}

struct MetaballCase {
  const char* name;
  ui::Point c1, c2;
  double r1, r2;
  float spread;
  // p1a, control, control, p2a, p2b, control, control, p1b
  std::vector<ui::Point> expected;
};

class MetaballPath : public ::testing::TestWithParam<MetaballCase> {};

TEST_P(MetaballPath, JoinsTheCirclesAtTheContactPoints) {
  const MetaballCase& c = GetParam();
  const auto first = circle(c.c1.x, c.c1.y, c.r1), second = circle(c.c2.x, c.c2.y, c.r2);
  const auto path = viewGeometry::PathMetaballFromCircle(*first, *second, 999, 0.5f, 200, c.spread);
  ASSERT_TRUE(path);
  std::vector<Type> types;
  for (const auto& element : path->elements()) types.push_back(element.type);
  EXPECT_EQ(types, (std::vector<Type>{Type::MoveTo, Type::CurveTo, Type::LineTo, Type::CurveTo, Type::Close}));
  const std::vector<ui::Point> points = pointsOf(*path);
  ASSERT_EQ(points.size(), c.expected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].x, c.expected[i].x, 2e-3) << "point " << i;
    EXPECT_NEAR(points[i].y, c.expected[i].y, 2e-3) << "point " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bubbles, MetaballPath,
    ::testing::Values(
        // Equal circles touching: the contact angles are a +- 0.3 pi and pi -+ 0.3 pi at spread 0.6, and the
        // handles are 0.3 of a radius long.
        MetaballCase{"touching",
                     {100, 100},
                     {200, 100},
                     50,
                     50,
                     0.6f,
                     {{129.389, 140.451}, {141.525, 131.634}, {158.475, 131.634}, {170.611, 140.451},
                      {170.611, 59.549}, {158.475, 68.366}, {141.525, 68.366}, {129.389, 59.549}}},
        // Overlapping circles at spread 0: the neck runs straight between the points where they cross.
        MetaballCase{"overlapping, no spread",
                     {100, 100},
                     {160, 100},
                     50,
                     50,
                     0.0f,
                     {{130, 140}, {130, 140}, {130, 140}, {130, 140}, {130, 60}, {130, 60}, {130, 60}, {130, 60}}},
        // Unequal circles apart: the handle scale is the rate times the spread.
        MetaballCase{"apart, unequal",
                     {50, 50},
                     {110, 50},
                     30,
                     20,
                     0.3f,
                     {{77.380, 62.260}, {79.219, 58.153}, {91.164, 57.362}, {92.658, 59.963}, {92.658, 40.037},
                      {91.164, 42.638}, {79.219, 41.847}, {77.380, 37.740}}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(MetaballPath, CoincidentCentresGiveAnEmptyPathAndFarCirclesNone) {
  const auto a = circle(50, 50, 20), b = circle(50, 50, 20), far = circle(141, 50, 20), inner = circle(52, 50, 5);
  const auto same = viewGeometry::PathMetaballFromCircle(*a, *b, 0, 0.5f, 40, 0.6f);
  ASSERT_TRUE(same);
  EXPECT_TRUE(same->isEmpty());
  EXPECT_FALSE(viewGeometry::PathMetaballFromCircle(*a, *far, 0, 0.5f, 90, 0.6f)) << "91 apart, at most 90";
  EXPECT_TRUE(viewGeometry::PathMetaballFromCircle(*a, *far, 0, 0.5f, 91, 0.6f)) << "exactly the maximum distance";
  EXPECT_FALSE(viewGeometry::PathMetaballFromCircle(*a, *inner, 0, 0.5f, 90, 0.6f)) << "one circle inside the other";
}

TEST(MetaballPath, VectorsAndDistancesInFloats) {
  const ui::Point v = viewGeometry::getVector(static_cast<float>(M_PI / 2), 3);
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_NEAR(v.y, 3, 1e-6);
  EXPECT_FLOAT_EQ(viewGeometry::getDistance({1, 2}, {4, 6}), 5);
  EXPECT_FLOAT_EQ(viewGeometry::getLength({-6, 8}), 10);
}

// Bubbles in a shared superview, with the bridge view at its origin.
struct BridgeScene {
  explicit BridgeScene(const std::vector<ui::Point>& centres, double radius = 20) {
    std::vector<const ui::View*> views;
    for (const ui::Point& centre : centres) views.push_back(superview.addSubview(circle(centre.x, centre.y, radius)));
    bridge = static_cast<viewGeometry*>(superview.addSubview(std::make_unique<viewGeometry>(ui::Rect{30, 30, 200, 60}, views)));
  }
  // Draws the bridge as a display would and answers the pixel at a point (premultiplied ARGB).
  uint32_t drawnPixel(const ui::Point& at) {
    const ui::Layer::BackingImage& image = bridge->layer().backingImage(1);
    const int x = static_cast<int>(at.x + image.inset), y = static_cast<int>(at.y + image.inset);
    const auto rgba = image.picture->pixel(x, y);
    return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }
  ui::View superview{ui::Rect{0, 0, 200, 60}};
  viewGeometry* bridge;
};

TEST(BubbleBridge, FillsTheNeckInTheBubblesGreenAndThinsWithTheCounter) {
  BridgeScene scene({{70, 30}, {106, 30}});
  EXPECT_EQ(scene.bridge->frame(), (ui::Rect{0, 0, 200, 60})) << "only the frame's size is used";
  // Between the two circles, outside both, lies the neck.
  const ui::Point neck{88, 30 + 14};
  const uint32_t filled = scene.drawnPixel(neck);
  EXPECT_EQ(filled, 0xff00cc9bu) << std::hex << filled;
  EXPECT_EQ(scene.drawnPixel({88, 2}), 0u) << "nothing far from the bridge";
  scene.bridge->setCounter(40);
  scene.bridge->setNeedsDisplay();
  EXPECT_EQ(scene.drawnPixel(neck), 0u) << "at the last step the neck is the straight quadrilateral";
}

TEST(BubbleBridge, BubblesFartherApartThanOneWidthDropThePreviousBridge) {
  BridgeScene scene({{60, 30}, {100, 30}});
  scene.drawnPixel({0, 0});
  EXPECT_TRUE(scene.bridge->path());
  scene.superview.subviews()[1]->setCenter({141, 30});
  scene.bridge->setNeedsDisplay();
  EXPECT_EQ(scene.drawnPixel({80, 30}), 0u);
  EXPECT_FALSE(scene.bridge->path()) << "81 apart with bubbles 40 wide";
}

TEST(BubbleBridge, TheSecondBridgeRunsFromBubbleTwoToBubbleOneAndAFourthBubbleIsIgnored) {
  BridgeScene three({{60, 30}, {95, 30}, {130, 30}});
  three.drawnPixel({0, 0});
  ASSERT_TRUE(three.bridge->path() && three.bridge->path2());
  EXPECT_GT(three.bridge->path2()->elements()[0].points[0].x, 95) << "the winding starts on bubble 2";
  EXPECT_LT(three.bridge->path()->elements()[0].points[0].x, 95) << "and the first on bubble 0";

  BridgeScene two({{60, 30}, {95, 30}});
  two.drawnPixel({0, 0});
  EXPECT_FALSE(two.bridge->path2());

  BridgeScene four({{60, 30}, {95, 30}, {130, 30}, {165, 30}});
  four.drawnPixel({0, 0});
  EXPECT_TRUE(four.bridge->path());
  EXPECT_FALSE(four.bridge->path2());
}

}  // namespace
