// Pixels drawn by the engine GL layer's drawing functions with current and default programs.
#include "algotest/algotest/MyGLDrawing.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <vector>

#include "algotest/algotest/MyGLPrograms.h"
#include "algotest/algotest/MyGLShaders.h"
#include "algotest/algotest/MyGLTextures.h"
#include "algotest/algotest/PushProgram.h"
#include "tests/common/OpenGL/GLUtils/ScreenDrawingTest.h"

namespace {

namespace gl = algotest::MyGL;
using mendora_test::Rgba;

// Draws into the test screen target with the MyGL drawing functions and reads the pixels back. It
// checks fill colour, texture sampling, the use of a current program, the GL state left behind,
// and the aborts on mismatched texture inputs. The fixture makes RGBA textures that TearDown
// releases before the base teardown, and builds fragment programs that sum up to three textures.
// It reads GL_CURRENT_PROGRAM directly to compare with the layer's own current program. Tests that
// sample textures set the colour to white first, because the first test shows the texel multiplied
// by a colour that is red when not set.
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};

class MyGLDrawingTest : public mendora_test::ScreenDrawingTest {
 protected:
  void TearDown() override {
    for (GLuint& texture : m_textures) gl::releaseTexture(texture);
    ScreenDrawingTest::TearDown();
  }

  // A texture given row by row from t = 0, released after the test.
  GLuint texture(int width, int height, const std::vector<Rgba>& pixels) {
    m_textures.push_back(gl::createRGBATexture(width, height, pixels.data()));
    // Unbinds the 2D texture on the active unit, so no draw relies on whatever texture creation
    // left bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    return m_textures.back();
  }

  // A program whose colour is the sum of the textures on its first `sets` samplers.
  static std::unique_ptr<algotest::LazyProgram> textureSumProgram(int sets) {
    // The varying names are the ones generateVertexShaderWithTexCoords writes for sets 0 to 2, so
    // sets may be at most 3; with sets = 2 the colour is texture2D(Nb, m) + texture2D(Qb, Lb).
    const char* const samplers[] = {"Nb", "Qb", "Tb"};
    const char* const varyings[] = {"m", "Lb", "Mb"};
    std::string fragment = "precision mediump float;\n";
    std::string sum = "vec4(0.0)";
    for (int i = 0; i < sets; ++i) {
      fragment += std::string("uniform sampler2D ") + samplers[i] + ";\nvarying vec2 " + varyings[i] + ";\n";
      sum += std::string(" + texture2D(") + samplers[i] + ", " + varyings[i] + ")";
    }
    fragment += "void main() { gl_FragColor = " + sum + "; }\n";
    return gl::createLazyProgram(gl::generateVertexShaderWithTexCoords(sets), fragment);
  }

  // Whether a line crosses the small rectangle [x0, x1) x [y0, y1): any of its pixels is red.
  bool anyRedIn(int x0, int y0, int x1, int y1) {
    const std::vector<uint8_t> pixels = target().read();
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // Only the red byte of each RGBA pixel is tested; rows read back are kWidth pixels of four
        // bytes each.
        if (pixels[(y * kWidth + x) * 4] == 255) return true;
      }
    }
    return false;
  }

  static GLint currentGLProgram() {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
  }

 private:
  std::vector<GLuint> m_textures;
};

TEST_F(MyGLDrawingTest, RectangleWithoutProgramUsesTheDefaultsAndLeavesNoneCurrent) {
  // Texture 0 means untextured; with no program pushed the default is used, and the square comes
  // out in the current colour, red.
  gl::displayRectF(4, 4, 8, 8, 0, 0, 0, 0, 0, 0);
  const GLuint quadrants = texture(2, 2, {kRed, kGreen, kBlue, kMagenta});
  // Each texel of the 2 x 2 texture fills one 16 x 16 quadrant; multiplied by red, green and blue
  // become black while magenta becomes red, which explains the four corner checks below.
  gl::displayRectX(32, 0, 32, 32, 0, quadrants, 0, 0, 1, 1);

  EXPECT_TRUE(regionIs(4, 4, 12, 12, kRed));
  EXPECT_TRUE(pixelIs(3, 4, kClear));
  // Texture times the opaque red colour.
  EXPECT_TRUE(pixelIs(34, 2, kRed));
  EXPECT_TRUE(pixelIs(62, 2, {0, 0, 0, 255}));
  EXPECT_TRUE(pixelIs(34, 30, {0, 0, 0, 255}));
  EXPECT_TRUE(pixelIs(62, 30, kRed));
  EXPECT_EQ(gl::getCurrentProgram(), nullptr);
  EXPECT_EQ(currentGLProgram(), 0);
}

TEST_F(MyGLDrawingTest, TextureCoordinatesGoThroughTheTextureMatrix) {
  const GLuint quadrants = texture(2, 2, {kRed, kGreen, kBlue, kMagenta});
  MyGL::color4ub(255, 255, 255, 255);
  // Shifts s by 0.5, so the s range 0 to 0.5 given to displayRectF samples 0.5 to 1, the right
  // column of the texture.
  MyGL::transform(GL_TEXTURE, shiftMatrix(0.5f, 0, 0));

  gl::displayRectF(0, 0, 32, 64, 0, quadrants, 0, 0, 0.5f, 1);  // shows the right column

  EXPECT_TRUE(pixelIs(16, 4, kGreen));
  EXPECT_TRUE(pixelIs(16, 60, kMagenta));
}

TEST_F(MyGLDrawingTest, CurrentProgramIsUsedAndStaysCurrent) {
  const auto green = gl::createLazyProgram(gl::generateVertexShaderWithTexCoords(0),
                                           "precision mediump float;\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
  const gl::PushProgram scope(green.get());

  gl::displayRectF(0, 0, 16, 16, 0, 0, 0, 0, 0, 0);

  EXPECT_TRUE(regionIs(0, 0, 16, 16, kGreen));
  EXPECT_EQ(gl::getCurrentProgram(), green.get());
  EXPECT_EQ(currentGLProgram(), static_cast<GLint>(green->getProgramId()));
}

TEST_F(MyGLDrawingTest, DoubleTextureRectangleNeedsACurrentProgram) {
  const GLuint red = texture(1, 1, {kRed}), blue = texture(1, 1, {kBlue});

  // With no current program the two-texture call draws nothing and the region stays clear.
  gl::displayDoubleTexRectF(0, 0, 16, 16, 0, red, 0, 0, 1, 1, blue, 0, 0, 1, 1);
  EXPECT_TRUE(regionIs(0, 0, 16, 16, kClear));

  const auto sum = textureSumProgram(2);
  {
    const gl::PushProgram scope(sum.get());
    gl::displayDoubleTexRectF(0, 0, 16, 16, 0, red, 0, 0, 1, 1, blue, 0, 0, 1, 1);
  }
  // Red plus blue from the summing program gives magenta.
  EXPECT_TRUE(regionIs(0, 0, 16, 16, kMagenta));
  // After the draw the layer must leave unit 0 active and nothing bound on unit 1; unit 1 is
  // selected only to read its binding, then unit 0 is restored.
  GLint active = 0, bound = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  EXPECT_EQ(active, GL_TEXTURE0);
  glActiveTexture(GL_TEXTURE1);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glActiveTexture(GL_TEXTURE0);
  EXPECT_EQ(bound, 0);
}

TEST_F(MyGLDrawingTest, StripsLinesAndArraysDrawInTheColour) {
  // Texture 0 with null coordinates is accepted; the death test shows a nonzero texture without
  // coordinates aborts.
  gl::displayTriangleStripI({{0, 0}, {0, 10}, {10, 0}, {10, 10}}, 0, nullptr);
  // At y = 40.5 the one-pixel line covers exactly row 40, so row 41 below it must stay clear.
  gl::displayPolyLineF({{20, 40.5f}, {60, 40.5f}}, 0);
  // The hypotenuse runs from (40, 0) to (60, 20), i.e. y = x - 40: (58, 2) lies inside the
  // triangle and (42, 18) outside.
  const vect3<float> triangle[] = {{40, 0, 0}, {60, 0, 0}, {60, 20, 0}};
  gl::displayArrayOfType(triangle, 3, GL_TRIANGLES);

  EXPECT_TRUE(regionIs(0, 0, 10, 10, kRed));
  EXPECT_TRUE(pixelIs(10, 5, kClear));
  EXPECT_TRUE(regionIs(21, 40, 59, 41, kRed));
  EXPECT_TRUE(regionIs(21, 41, 59, 42, kClear));
  EXPECT_TRUE(pixelIs(58, 2, kRed));
  EXPECT_TRUE(pixelIs(42, 18, kClear));
}

TEST_F(MyGLDrawingTest, TexturedTriangleStripSamplesItsCoordinates) {
  const GLuint quadrants = texture(2, 2, {kRed, kGreen, kBlue, kMagenta});
  MyGL::color4ub(255, 255, 255, 255);
  const std::vector<vect2<float>> coords = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

  // Vertex (0, 0) gets coordinate (0, 0) and (64, 64) gets (1, 1), so opposite corners sample the
  // first and last texels.
  gl::displayTriangleStripI({{0, 0}, {0, 64}, {64, 0}, {64, 64}}, quadrants, &coords);

  EXPECT_TRUE(pixelIs(4, 4, kRed));
  EXPECT_TRUE(pixelIs(60, 60, kMagenta));
}

TEST_F(MyGLDrawingTest, EllipseOutlineIsClosedThroughItsAxes) {
  // Four segments: a diamond through (52, 32), (32, 42), (12, 32), (32, 22) and back.
  gl::displayEllipseF({32, 32}, {20, 0}, 10, 0, 4);

  EXPECT_TRUE(anyRedIn(42, 36, 43, 39));  // the first edge passes (42.5, 36.75)
  EXPECT_TRUE(anyRedIn(42, 26, 43, 29));  // the closing edge passes (42.5, 27.25)
  EXPECT_TRUE(anyRedIn(22, 26, 23, 29));
  // Only the outline is drawn, so the middle stays clear.
  EXPECT_FALSE(anyRedIn(26, 30, 38, 34));  // inside
  // The outline must stop at the axis end (52, 32) and not run past it.
  EXPECT_FALSE(anyRedIn(54, 28, 64, 36));  // beyond the end of the major axis

  // The same from integers, with the major axis upright: (32, 52), (22, 32), (32, 12), (42, 32).
  target().clear(kClear);
  // The major axis {0, 20} now points along y, so the first vertex is (32, 52).
  gl::displayEllipseI({32, 32}, {0, 20}, 10, 0, 4);
  EXPECT_TRUE(anyRedIn(26, 41, 29, 44));  // the edge from (32, 52) to (22, 32)
  EXPECT_TRUE(anyRedIn(36, 21, 39, 24));  // the edge from (32, 12) to (42, 32)
  EXPECT_FALSE(anyRedIn(44, 28, 64, 36));
}

TEST_F(MyGLDrawingTest, VertexArrayWithTwoTexturesSamplesBoth) {
  const GLuint red = texture(1, 1, {kRed}), blue = texture(1, 1, {kBlue});
  const std::vector<vect3<float>> square = {{0, 0, 0}, {32, 0, 0}, {0, 32, 0}, {32, 32, 0}};
  const std::vector<vect2<float>> coords = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const auto sum = textureSumProgram(2);
  const gl::PushProgram scope(sum.get());

  gl::displayArrayWithTextures(GL_TRIANGLE_STRIP, square, {red, blue}, {coords, coords});

  EXPECT_TRUE(regionIs(0, 0, 32, 32, kMagenta));
  EXPECT_TRUE(pixelIs(40, 40, kClear));
}

TEST_F(MyGLDrawingTest, BitmapTextDrawsGlyphCellsLineByLine) {
  // A 256-pixel atlas of 16 x 16 cells: 'A' (cell 33) red, 'B' (cell 34) green.
  std::vector<Rgba> atlas(256 * 256, kClear);
  // With 16-pixel cells in a 16-wide grid, cell 33 is row 2, column 1, hence x 16 to 31 and y 32
  // to 47; cell 34 is the next column.
  for (int y = 32; y < 48; ++y) {
    for (int x = 16; x < 32; ++x) atlas[y * 256 + x] = kRed;
    for (int x = 32; x < 48; ++x) atlas[y * 256 + x] = kGreen;
  }
  const GLuint glyphs = texture(256, 256, atlas);
  MyGL::color4ub(255, 255, 255, 255);

  // The line feed moves down 16 pixels: 'A' fills y 8 to 24 and 'B' y 24 to 40, checked with a
  // 2-pixel inset.
  gl::drawBitmapTextI(8, 8, 0, "A\nB", glyphs, 1);

  EXPECT_TRUE(regionIs(10, 10, 18, 22, kRed));
  EXPECT_TRUE(regionIs(10, 26, 18, 38, kGreen));
  EXPECT_TRUE(regionIs(22, 8, 40, 40, kClear));  // the line feed itself draws nothing
  // Text drawing must leave blending off and no program current.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(currentGLProgram(), 0);

  target().clear(kClear);
  // Texture 0 makes the call draw nothing at all.
  gl::drawBitmapTextI(8, 8, 0, "A", 0, 1);  // no atlas at all
  EXPECT_TRUE(regionIs(0, 0, kWidth, kHeight, kClear));
  // Blending is switched off after the second draw so that whatever that call left does not carry
  // into later tests.
  glDisable(GL_BLEND);
}

using MyGLDrawingDeathTest = MyGLDrawingTest;

TEST_F(MyGLDrawingDeathTest, MismatchedTextureInputsAbortTheProcess) {
  // The threadsafe style re-executes the test binary for each death check instead of forking the
  // process that holds the GL context.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<vect3<float>> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<vect2<float>> coords = {{0, 0}, {1, 0}, {0, 1}};

  // Each call breaks one rule of displayArrayWithTextures: as many coordinate sets as textures,
  // one coordinate per vertex in every set, and at most three textures.
  EXPECT_EXIT(gl::displayArrayWithTextures(GL_TRIANGLES, triangle, {1, 2}, {coords}), testing::KilledBySignal(SIGABRT),
              "textures.size\\(\\) == texs_coords.size\\(\\)");
  EXPECT_EXIT(gl::displayArrayWithTextures(GL_TRIANGLES, triangle, {1}, {{{0, 0}}}), testing::KilledBySignal(SIGABRT),
              "texs_coords\\[i\\].size\\(\\) == num_vertexes");
  EXPECT_EXIT(gl::displayArrayWithTextures(GL_TRIANGLES, triangle, {1, 2, 3, 4}, {coords, coords, coords, coords}),
              testing::KilledBySignal(SIGABRT), "textures.size\\(\\) <= 3");
  // A nonzero texture with null coordinates aborts with a message naming texture_coordinates.
  EXPECT_EXIT(gl::displayTriangleStripI({{0, 0}, {1, 0}, {0, 1}}, 1, nullptr), testing::KilledBySignal(SIGABRT),
              "texture_coordinates");
}

}  // namespace
