// The contour drawer: band geometry, the current-contour mode, colours, and bands and lines read back.
#include "OpenGL/ToolsUtil/ContourDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ContourDrawerTestApi.h"
#include "EditorViewMappingDouble.h"
#include "SelectionDrawingTest.h"

namespace {

using mendora_test::Rgba;

// Geometry with the identity projection: the strip stays in screen pixels.
class ContourGeometryTest : public testing::Test {
 protected:
  void SetUp() override { ContourDrawerTestApi::setTextureHeight(drawer, 8); }

  std::vector<vect3<float>> strip(const ContourDrawer::Contour& points) {
    std::vector<vect3<float>> out;
    drawer.calcContourVertices(points, out);
    return out;
  }

  mendora_test::EditorViewMappingDouble view;
  ContourDrawer drawer{view};
};

// The midpoint and the half length of the pair starting at vertex i.
vect3<float> pairCentre(const std::vector<vect3<float>>& s, size_t i) {
  return {(s[i].x + s[i + 1].x) / 2, (s[i].y + s[i + 1].y) / 2, 0};
}
float pairHalfLength(const std::vector<vect3<float>>& s, size_t i) {
  return std::hypot(s[i].x - s[i + 1].x, s[i].y - s[i + 1].y) / 2;
}

TEST_F(ContourGeometryTest, TooShortContoursGiveNoBand) {
  EXPECT_TRUE(strip({{5, 5, 0}}).empty());
  EXPECT_TRUE(strip({{5, 5, 0}, {5, 5, 0}}).empty());
}

TEST_F(ContourGeometryTest, CollinearPointsGivePairsOnlyAtTheEnds) {
  const std::vector<vect3<float>> s = strip({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_FLOAT_EQ(pairCentre(s, 0).x, 0);
  EXPECT_FLOAT_EQ(pairCentre(s, 2).x, 20);
  // The start cap stands across the path, half the texture height to each side.
  EXPECT_FLOAT_EQ(s[0].y, 4);
  EXPECT_FLOAT_EQ(s[1].y, -4);
}

TEST_F(ContourGeometryTest, ClosedContourRepeatsItsFirstPairAndOffsetsAlongTheBisector) {
  view.scale = 2;  // the band is sized on screen, whatever the zoom
  const std::vector<vect3<float>> s = strip({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
  ASSERT_EQ(s.size(), 10u);
  const vect2<float> corners[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_FLOAT_EQ(pairCentre(s, c * 2).x, corners[c].x);
    EXPECT_FLOAT_EQ(pairCentre(s, c * 2).y, corners[c].y);
    EXPECT_NEAR(pairHalfLength(s, c * 2), 4, 1e-4);
    // Diagonal offsets at right-angle corners.
    EXPECT_NEAR(std::fabs(s[c * 2].x - corners[c].x), std::fabs(s[c * 2].y - corners[c].y), 1e-4);
  }
  // Every first vertex lies on the same side of the path (here: inside the square).
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_GT(s[c * 2].x, 0 - 1e-3);
    EXPECT_LT(s[c * 2].x, 20 + 1e-3);
  }
  EXPECT_FLOAT_EQ(s[8].x, s[0].x);
  EXPECT_FLOAT_EQ(s[8].y, s[0].y);
  EXPECT_FLOAT_EQ(s[9].x, s[1].x);
  EXPECT_FLOAT_EQ(s[9].y, s[1].y);
}

TEST_F(ContourGeometryTest, LineColourComesBackInItsPacking) {
  drawer.setContourLineColor(0x00FF0080u);
  EXPECT_EQ(drawer.getContourLineColor(), 0x00FF0080u);
  ContourDrawer fresh(view);
  EXPECT_EQ(fresh.getContourLineColor(), 0xFF0000FFu);
}

TEST_F(ContourGeometryTest, LineCopiesFollowTheContoursInLineModes) {
  drawer.setDrawMode(ContourDrawer::KDrawCurrentTextured);
  drawer.addPoint({1, 2}, -1);
  drawer.addPoint({3, 4}, -1);
  EXPECT_TRUE(ContourDrawerTestApi::lineCopies(drawer).empty());
  drawer.setDrawMode(ContourDrawer::KDrawLines);
  EXPECT_EQ(ContourDrawerTestApi::lineCopies(drawer), (std::vector<std::vector<float>>{{1, 2, 3, 4}}));
  drawer.addPoint({5, 6}, -1);
  EXPECT_EQ(ContourDrawerTestApi::lineCopies(drawer), (std::vector<std::vector<float>>{{1, 2, 3, 4, 5, 6}}));

  auto replacement = std::make_unique<ContourDrawer::ContourSet>(ContourDrawer::ContourSet{{{7, 8, 0}}});
  drawer.swapInternalContours(replacement);
  ASSERT_EQ(replacement->size(), 1u);
  EXPECT_EQ((*replacement)[0].size(), 3u);
  EXPECT_EQ(ContourDrawerTestApi::lineCopies(drawer), (std::vector<std::vector<float>>{{7, 8}}));
  std::unique_ptr<ContourDrawer::ContourSet> none;
  drawer.swapInternalContours(none);
  EXPECT_TRUE(ContourDrawerTestApi::contours(drawer).empty());
}

class ContourDrawingTest : public mendora_test::SelectionDrawingTest {
 protected:
  void SetUp() override {
    SelectionDrawingTest::SetUp();
    drawer.emplace(view);
    drawer->setScreenDimensions(0, 0, kSide, kSide);
    drawer->setDrawMode(ContourDrawer::KDrawCurrentTextured);
  }
  void TearDown() override {
    drawer.reset();
    SelectionDrawingTest::TearDown();
  }

  void addSquare(int from, int to) {
    for (vect2<int> p : {vect2<int>{from, from}, {to, from}, {to, to}, {from, to}, {from, from}})
      drawer->addPoint(p, -1);
  }

  // Column x of the read-back between rows y0 and y1: the largest alpha, and whether a dark and a
  // light opaque pixel were met.
  struct Column {
    int maxAlpha = 0;
    bool dark = false, light = false;
  };
  Column column(const std::vector<uint8_t>& image, int x, int y0, int y1) {
    Column c;
    for (int y = y0; y <= y1; ++y) {
      const Rgba p = at(image, x, y);
      c.maxAlpha = std::max<int>(c.maxAlpha, p.a);
      if (p.a > 200 && p.r < 100) c.dark = true;
      if (p.a > 200 && p.r > 180) c.light = true;
    }
    return c;
  }

  std::optional<ContourDrawer> drawer;
};

TEST_F(ContourDrawingTest, CurrentContourModeDrawsTheTexturedBandOfTheCurrentContourOnly) {
  drawer->draw(1);
  EXPECT_EQ(column(pixels(), 32, 0, kSide - 1).maxAlpha, 0) << "no current contour, nothing drawn";

  addSquare(40, 56);  // an earlier lasso line, then a new one
  drawer->setCurrentContourIndex(-1);
  drawer->addPoint({16, 16}, -1);
  drawer->draw(1);
  EXPECT_EQ(column(pixels(), 32, 0, kSide - 1).maxAlpha, 0) << "one point draws nothing";

  for (vect2<int> p : {vect2<int>{48, 16}, {48, 48}, {16, 48}, {16, 16}}) drawer->addPoint(p, -1);
  drawer->draw(1);
  const std::vector<uint8_t> image = pixels();
  // The square's top edge (screen row 16) is read-back row 47: the band shows the edge image's
  // dark core between light rims.
  const Column band = column(image, 32, 47 - 6, 47 + 6);
  EXPECT_GT(band.maxAlpha, 250);
  EXPECT_TRUE(band.dark);
  EXPECT_TRUE(band.light);
  EXPECT_EQ(column(image, 32, 24, 38).maxAlpha, 0) << "inside the square";
  // The earlier contour (screen x 40..56, rows 40..56) is not drawn: its right edge lies alone
  // at column 56.
  EXPECT_EQ(column(image, 56, 7, 23).maxAlpha, 0);
  EXPECT_EQ(textureLoads(), 1);
}

TEST_F(ContourDrawingTest, TexturedModeDrawsEveryContour) {
  drawer->setDrawMode(ContourDrawer::KDrawTextured);
  addSquare(8, 24);
  drawer->setCurrentContourIndex(-1);
  addSquare(40, 56);
  drawer->draw(1);
  const std::vector<uint8_t> image = pixels();
  EXPECT_GT(column(image, 16, 63 - 8 - 6, 63 - 8 + 6).maxAlpha, 250);
  EXPECT_GT(column(image, 48, 63 - 40 - 6, 63 - 40 + 6).maxAlpha, 250);
}

TEST_F(ContourDrawingTest, ANewContextMakesTheDrawerLoadItsTextureAgainWithoutDeletingTheOldName) {
  addSquare(16, 48);
  drawer->draw(1);
  ASSERT_EQ(textureLoads(), 1);
  const unsigned old = ContourDrawerTestApi::texture(*drawer);
  ASSERT_NE(old, 0u);

  replaceContext();
  g_programs.init();
  getResourceManager()->recreateGLResources();  // as the editor does for a new context
  mendora_test::RenderTarget target(kSide, kSide);
  target.clear({0, 0, 0, 0});
  usePixelProjection();
  // The new context hands out names again from the start: this texture may well reuse the old
  // name, and the drawer must not delete it.
  const uint8_t pixel[4] = {1, 2, 3, 4};
  const GLuint foreign = MyGL::createRGBATexture(1, 1, pixel);

  drawer->draw(1);
  EXPECT_EQ(textureLoads(), 2);
  EXPECT_TRUE(glIsTexture(foreign));
  EXPECT_NE(ContourDrawerTestApi::texture(*drawer), 0u);
  EXPECT_GT(column(target.read(), 32, 47 - 6, 47 + 6).maxAlpha, 250);
  MyGL::deleteTextures(1, &foreign);
}

TEST_F(ContourDrawingTest, LineModeDrawsTheContoursAsOpaqueLinesInTheLineColour) {
  addSquare(16, 48);
  drawer->setDrawMode(ContourDrawer::KDrawLines);
  EXPECT_EQ(ContourDrawerTestApi::texture(*drawer), 0u);
  drawer->setContourLineColor(0x00FF0080u);
  drawer->draw(1);
  // Lines are drawn in the GL transform: image row 16 is read-back row 16.
  const std::vector<uint8_t> image = pixels();
  bool green = false;
  for (int y = 14; y <= 18; ++y) {
    const Rgba p = at(image, 32, y);
    if (p.r == 0 && p.g == 255 && p.b == 0 && p.a == 255) green = true;
  }
  EXPECT_TRUE(green);
  EXPECT_EQ(textureLoads(), 0);
}

TEST_F(ContourDrawingTest, AMissingEdgeImageDrawsNoBandAndIsTriedAgainAtTheNextDraw) {
  addSquare(16, 48);
  auto bundleLoader = editor().ui.textureLoader;
  editor().ui.textureLoader = [](const std::string&, int* width, int* height, int) {
    *width = *height = 0;
    return 0u;
  };
  drawer->draw(1);
  drawer->draw(1);
  EXPECT_EQ(textureLoads(), 2);
  EXPECT_EQ(column(pixels(), 32, 0, kSide - 1).maxAlpha, 0);

  editor().ui.textureLoader = bundleLoader;
  drawer->draw(1);
  EXPECT_GT(column(pixels(), 32, 47 - 6, 47 + 6).maxAlpha, 250);
}

}  // namespace
