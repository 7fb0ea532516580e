// Pixels of debug overlays and of image parameters drawn over the image.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

#include "DebugOutputTestApi.h"
#include "algotest/algotest/DebugOutput.h"
#include "algotest/algotest/ImagePathParameterDescriptor.h"
#include "algotest/algotest/ImagePointParameterDescriptor.h"
#include "algotest/algotest/ImageSelectionParameterDescriptor.h"
#include "algotest/algotest/MyGLResources.h"
#include "algotest/algotest/MyGLState.h"
#include "algotest/algotest/MyGLTextures.h"
#include "tests/common/OpenGL/GLUtils/ScreenDrawingTest.h"

namespace algotest {
namespace {

using mendora_test::Rgba;

constexpr Rgba kGreen{0, 255, 0, 255};

// Draws into the 64 x 64 target with image pixels equal to screen pixels, the drawing colour green.
class ParameterDrawing : public mendora_test::ScreenDrawingTest {
 protected:
  void SetUp() override {
    ScreenDrawingTest::SetUp();
    MyGL::color4ub(kGreen.r, kGreen.g, kGreen.b, kGreen.a);
  }

  // Lines fall on pixel edges, so which of two neighbouring pixels they light is the rasteriser's
  // choice: this asks whether any pixel of [x0, x1) x [y0, y1) holds the colour.
  bool anyPixelIs(int x0, int y0, int x1, int y1, Rgba colour) {
    const std::vector<uint8_t> pixels = target().read();
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &pixels[(y * kWidth + x) * 4];
        if (p[0] == colour.r && p[1] == colour.g && p[2] == colour.b && p[3] == colour.a) return true;
      }
    }
    return false;
  }

  void expectColourRestored() {
    const vect4<float> colour = MyGL::getColor4ub();
    EXPECT_EQ(colour.x, 0);
    EXPECT_EQ(colour.y, 255);
    EXPECT_EQ(colour.z, 0);
    EXPECT_EQ(colour.w, 255);
  }
};

TEST_F(ParameterDrawing, ShapesDrawOpaqueInTheirRgbColourAndRestoreTheColour) {
  DebugOutput overlay;
  overlay.addPoint({20, 20}, 0x00FF0000, "", 3);
  overlay.addRect({40, 40}, {50, 50}, 0xFF0000FF, "");  // the top byte is not used: opaque blue
  overlay.draw();
  EXPECT_TRUE(anyPixelIs(17, 19, 18, 21, kRed)) << "the cross's arms";
  EXPECT_TRUE(anyPixelIs(19, 22, 21, 23, kRed));
  EXPECT_TRUE(regionIs(22, 22, 30, 30, kClear));
  EXPECT_TRUE(anyPixelIs(44, 39, 46, 41, {0, 0, 255, 255}));
  EXPECT_TRUE(regionIs(42, 42, 48, 48, kClear));
  expectColourRestored();
}

TEST_F(ParameterDrawing, ArrowHeadsAreAFifthOfShortArrowsAndFiveLong) {
  struct Case {
    vect2<float> from, to, side1, side2;
  };
  const Case cases[] = {
      {{10, 10}, {20, 10}, {18, 9}, {18, 11}},    // length 10: head 2
      {{0, 0}, {0, 50}, {2.5f, 45}, {-2.5f, 45}},  // length 50: head 5
  };
  for (const Case& c : cases) {
    const std::vector<vect2<float>> polyline = DebugOutputTestApi::arrowPolyline(c.from, c.to);
    ASSERT_EQ(polyline.size(), 5u);
    EXPECT_FLOAT_EQ(polyline[2].x, c.side1.x);
    EXPECT_FLOAT_EQ(polyline[2].y, c.side1.y);
    EXPECT_FLOAT_EQ(polyline[4].x, c.side2.x);
    EXPECT_FLOAT_EQ(polyline[4].y, c.side2.y);
    EXPECT_EQ(polyline[3].x, c.to.x);
  }
}

TEST_F(ParameterDrawing, LabelsKeepTheirScreenSizeAtAnyZoom) {
  // A white glyph atlas: every glyph fills its 12 x 16 cell.
  const std::vector<uint32_t> white(64 * 64, 0xFFFFFFFF);
  MyGL::g_font_texture = MyGL::createRGBATexture(64, 64, white.data());
  DebugOutput overlay;
  overlay.addPoint({5, 5}, 0xFF0000, "A", 0);
  MyGL::scaleF(2, 2, 1);
  overlay.draw();
  MyGL::releaseTexture(MyGL::g_font_texture);
  // At (6, 6) image pixels, that is (12, 12) on screen, 12 x 16 screen pixels.
  EXPECT_TRUE(regionIs(12, 12, 24, 28, kRed));
  EXPECT_TRUE(pixelIs(25, 14, kClear));
  EXPECT_TRUE(pixelIs(14, 29, kClear));
}

TEST_F(ParameterDrawing, PointDescriptorDrawsInItsAbgrColourEvenWithAlphaZero) {
  ImagePoint point{30, 30};
  ParameterDescriptorImpl<ImagePoint> descriptor(point, "ImagePoint");
  descriptor.setColor(0x00FF0000);  // blue, alpha 0
  descriptor.clear();               // drawn whether defined or not
  descriptor.draw();
  EXPECT_TRUE(anyPixelIs(27, 29, 28, 31, {0, 0, 255, 0}));
  EXPECT_TRUE(anyPixelIs(29, 32, 31, 33, {0, 0, 255, 0}));
  EXPECT_TRUE(regionIs(34, 26, 40, 34, kClear));
  expectColourRestored();
}

TEST_F(ParameterDrawing, UnfinishedPathDrawsTheSegmentToTheCursor) {
  ImagePath path;
  ParameterDescriptorImpl<ImagePath> descriptor(path, "ImagePath");
  descriptor.setColor(0xFF0000FF);  // opaque red
  descriptor.clear();
  descriptor.click({10, 10}, KParameterEditPointer);
  descriptor.move({40, 10}, KParameterEditPointer);
  descriptor.draw();
  for (int x = 12; x < 39; x += 4) EXPECT_TRUE(anyPixelIs(x, 9, x + 1, 11, kRed)) << x;
  EXPECT_TRUE(regionIs(42, 0, 64, 64, kClear));
}

TEST_F(ParameterDrawing, PathCloseRadiusFollowsTheZoom) {
  ImagePath path;
  ParameterDescriptorImpl<ImagePath> descriptor(path, "ImagePath");
  descriptor.clear();
  descriptor.click({10, 10}, KParameterEditPointer);
  descriptor.click({20, 10}, KParameterEditPointer);
  descriptor.move({26, 10}, KParameterEditPointer);
  EXPECT_TRUE(descriptor.isPathClosed()) << "within 8 image pixels";
  descriptor.move({40, 10}, KParameterEditPointer);
  MyGL::scaleF(2, 2, 1);
  descriptor.draw();  // 8 screen pixels are now 4 image pixels
  descriptor.move({26, 10}, KParameterEditPointer);
  EXPECT_FALSE(descriptor.isPathClosed());
  descriptor.move({23, 10}, KParameterEditPointer);
  EXPECT_TRUE(descriptor.isPathClosed());
}

TEST_F(ParameterDrawing, SelectionDrawsBlendedRunsAndSizesTheBrushToTheZoom) {
  ImageSelection selection;
  ParameterDescriptorImpl<ImageSelection> descriptor(selection, "ImageSelection");
  selection.setImageHeight(8);
  selection.rows()[3] = {2, 5};
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  descriptor.draw();  // red at half opacity
  EXPECT_TRUE(regionIs(2, 3, 6, 4, {128, 0, 0, 64}, 2));
  EXPECT_TRUE(pixelIs(6, 3, kClear));
  EXPECT_TRUE(pixelIs(1, 3, kClear));
  EXPECT_TRUE(pixelIs(3, 4, kClear));
  GLboolean blending = GL_TRUE;
  glGetBooleanv(GL_BLEND, &blending);
  EXPECT_FALSE(blending);
  expectColourRestored();

  MyGL::scaleF(2, 2, 1);
  descriptor.draw();
  descriptor.clear();
  descriptor.move({100, 100}, KParameterEditBrush);
  EXPECT_EQ(selection.rows()[100], (ImageSelection::Row{85, 115})) << "30 screen pixels are 15 image pixels";
}

}  // namespace
}  // namespace algotest
