// Pixels drawn by the GL wrapper's numbered-program primitives, read back from a headless context.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <vector>

#include "OpenGL/GLUtils/MyGL.h"
#include "platform/GLContext.h"
#include "tests/common/OpenGL/GLUtils/ScreenDrawingTest.h"

namespace {

using mendora_test::Rgba;

// Draws into the ScreenDrawingTest target and keeps every texture made through texture() so that
// TearDown can delete it.
class MyGLPrimitivesTest : public mendora_test::ScreenDrawingTest {
 protected:
  void TearDown() override {
    for (GLuint texture : m_textures) MyGL::deleteTextures(1, &texture);
    ScreenDrawingTest::TearDown();
  }

  // A texture of width x height pixels given row by row from t = 0, deleted after the test.
  GLuint texture(int width, int height, const std::vector<Rgba>& pixels) {
    // The name is recorded before anything else can fail, so a test that stops early on an
    // assertion still has its texture deleted.
    const GLuint name = MyGL::createRGBATexture(width, height, pixels.data());
    m_textures.push_back(name);
    return name;
  }

  static GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  }

  // Always returns with unit 0 active, whatever unit was active before, so callers must already
  // expect unit 0.
  static GLint textureOnUnit(GLenum unit) {
    glActiveTexture(unit);
    const GLint name = integer(GL_TEXTURE_BINDING_2D);
    glActiveTexture(GL_TEXTURE0);
    return name;
  }

 private:
  std::vector<GLuint> m_textures;
};

// Rectangles are x, y, width, height, and regions are half-open: the first one covers columns
// 8..23 and rows 4..11, which is why (24, 11) and (8, 12) must stay clear.
TEST_F(MyGLPrimitivesTest, PlainRectanglesCoverExactlyTheirPixels) {
  MyGL::displayRectX(8, 4, 16, 8, 0);
  MyGL::displayRectF(40, 40, 4, 20, 0, KNoTexProgram);
  // The flat list holds one rectangle per four numbers: (2, 30, 4, 4) and (50, 2, 10, 3).
  MyGL::displayMultiRectX({2, 30, 4, 4, 50, 2, 10, 3}, 0);

  EXPECT_TRUE(regionIs(8, 4, 24, 12, kRed));
  EXPECT_TRUE(regionIs(40, 40, 44, 60, kRed));
  EXPECT_TRUE(regionIs(2, 30, 6, 34, kRed));
  EXPECT_TRUE(regionIs(50, 2, 60, 5, kRed));
  // Each probe sits one pixel past an edge of one of the rectangles, or well away from all of
  // them.
  for (auto [x, y] : {std::pair{7, 4}, {24, 11}, {8, 12}, {39, 50}, {44, 50}, {6, 31}, {55, 5}, {30, 30}}) {
    EXPECT_TRUE(pixelIs(x, y, kClear)) << x << "," << y;
  }
}

TEST_F(MyGLPrimitivesTest, PrimitivesFollowTheViewMatrix) {
  MyGL::pushMatrix();
  MyGL::translateF(20, 10, 0);
  MyGL::scaleF(2, 2, 1);  // scaled first, then moved
  // The 4x4 square is scaled to 8x8 and then moved to (20, 10), so it covers columns 20..27 and
  // rows 10..17.
  MyGL::displayRectX(0, 0, 4, 4, 0);
  MyGL::popMatrix();

  EXPECT_TRUE(regionIs(20, 10, 28, 18, kRed));
  EXPECT_TRUE(pixelIs(19, 10, kClear));
  EXPECT_TRUE(pixelIs(28, 17, kClear));
}

TEST_F(MyGLPrimitivesTest, WideLineIsABandAroundTheSegment) {
  // A width of 8 is split evenly around y = 32, giving rows 28..35; the rows just above and below
  // must stay clear.
  MyGL::displayLineX(10, 32, 50, 32, 0, 8);
  MyGL::displayLineX(5, 5, 5, 5, 0, 8);  // no length: nothing

  EXPECT_TRUE(regionIs(10, 28, 50, 36, kRed));
  EXPECT_TRUE(regionIs(10, 36, 50, 37, kClear));
  EXPECT_TRUE(regionIs(10, 27, 50, 28, kClear));
  // The empty corner also holds the zero-length line at (5, 5).
  EXPECT_TRUE(regionIs(0, 0, 9, 9, kClear));
}

TEST_F(MyGLPrimitivesTest, ArraysAndPolyLinesDrawTheirPrimitive) {
  // Three vertices of x, y, z: the right triangle (0,0), (30,0), (0,30); (25, 25) lies past its
  // hypotenuse, since 25 + 25 > 30.
  const float triangle[] = {0, 0, 0, 30, 0, 0, 0, 30, 0};
  renderArrayOfType(triangle, 3, GL_TRIANGLES);
  // y = 50.5 is the centre of row 50, so a one-pixel line fills only that row; columns 37..58 keep
  // clear of the end pixels.
  const float line[] = {36, 50.5f, 60, 50.5f};
  MyGL::displayPolyLineX(line, 2, 0);

  EXPECT_TRUE(regionIs(1, 1, 10, 10, kRed));
  EXPECT_TRUE(pixelIs(25, 25, kClear));
  EXPECT_TRUE(regionIs(37, 50, 59, 51, kRed));
  EXPECT_TRUE(regionIs(37, 49, 59, 50, kClear));
  EXPECT_TRUE(regionIs(37, 51, 59, 52, kClear));
}

TEST_F(MyGLPrimitivesTest, TexturedRectangleSamplesTheGivenUnitTimesTheColour) {
  const Rgba a{255, 0, 0, 255}, b{0, 255, 0, 255}, c{0, 0, 255, 255}, d{255, 255, 255, 255};
  glActiveTexture(GL_TEXTURE1);
  MyGL::bindTexture(GL_TEXTURE_2D, texture(2, 2, {a, b, c, d}));
  glActiveTexture(GL_TEXTURE0);
  MyGL::color4ub(255, 255, 255, 128);

  // Texture coordinates 0..1 stretch the 2x2 texture over 64x64, one texel per quarter; the last
  // argument picks unit 1, and the colour's alpha 128 times the texel's 255 gives 128 while white
  // leaves the texel colour as it is.
  MyGL::displayRectX(0, 0, 64, 64, 0, 0, 0, 1, 1, KSingleTextureProgram, 1);

  EXPECT_TRUE(pixelIs(4, 4, {255, 0, 0, 128}));
  EXPECT_TRUE(pixelIs(60, 4, {0, 255, 0, 128}));
  EXPECT_TRUE(pixelIs(4, 60, {0, 0, 255, 128}));
  EXPECT_TRUE(pixelIs(60, 60, {255, 255, 255, 128}));
}

TEST_F(MyGLPrimitivesTest, CircleProgramsShapeTheRectangle) {
  // The fill program shapes only alpha: the corner keeps red but with alpha 0.
  MyGL::displayCircleF(0, 0, 32, 32, 0, KMenuFillCircleProgram);
  EXPECT_TRUE(pixelIs(16, 16, kRed));
  EXPECT_TRUE(pixelIs(0, 0, {255, 0, 0, 0}));

  // The loupe: the texture bound on unit 0, inside the circle of radius 0.5 of its box.
  glActiveTexture(GL_TEXTURE0);
  MyGL::bindTexture(GL_TEXTURE_2D, texture(1, 1, {{0, 0, 255, 255}}));
  // In the 32..63 box, the centre (48, 48) lies inside the radius-0.5 circle and shows the texel,
  // while the corner (63, 63) is outside and gets alpha 0.
  MyGL::displayCircleLoupe(32, 32, 32, 32, 0, 0, 0, 1, 1, 0.5f, 0, KMGlassTexProgram);
  EXPECT_TRUE(pixelIs(48, 48, {0, 0, 255, 255}));
  EXPECT_TRUE(pixelIs(63, 63, {0, 0, 255, 0}));
}

TEST_F(MyGLPrimitivesTest, NothingIsDrawnBeforeTheGLVersionIsKnownExceptTheLoupe) {
  platform::GLContext::setEngineContext(nullptr);  // the platform then reports no version
  const float triangle[] = {0, 0, 0, 30, 0, 0, 0, 30, 0};
  MyGL::displayRectX(0, 0, 64, 64, 0);
  renderArrayOfType(triangle, 3, GL_TRIANGLES);
  MyGL::displayLineX(0, 32, 64, 32, 0, 8);
  glActiveTexture(GL_TEXTURE0);
  MyGL::bindTexture(GL_TEXTURE_2D, texture(1, 1, {{0, 0, 255, 255}}));
  MyGL::displayCircleLoupe(32, 32, 32, 32, 0, 0, 0, 1, 1, 0.5f, 0, KMGlassTexProgram);
  // Restored at once so that later tests draw again; the empty quadrant shows that the rectangle,
  // triangle and line were skipped, while the loupe was still drawn.
  platform::GLContext::setEngineContext(&context());

  EXPECT_TRUE(regionIs(0, 0, 32, 32, kClear));
  EXPECT_TRUE(pixelIs(48, 48, {0, 0, 255, 255}));
}

// Clone-stamp dabs over an opaque blue target, with an opaque mask on unit 0.
class CloneStampTest : public MyGLPrimitivesTest {
 protected:
  // A 1x1 opaque white mask makes every pixel of a dab lie inside the brush, so the results depend
  // only on the source and the blend.
  void SetUp() override {
    MyGLPrimitivesTest::SetUp();
    target().clear(kBlue);
    mask = texture(1, 1, {{255, 255, 255, 255}});
  }

  void dab(GLuint source, float s1, ECloneStampType type, GLuint destination = 0,
           EProgramsId program = KDoubleTexProgram) {
    // The dab covers the whole 64x64 target, with mask coordinates 0..1 and source coordinates
    // 0..s1 across and 0..1 down.
    MyGL::renderCloneStamp(0, 0, 64, 64, 0, mask, 0, 0, 1, 1, source, 0, 0, s1, 1, type, destination, 0, 0, 1, 1,
                           program);
  }

  static constexpr Rgba kBlue{0, 0, 255, 255};
  GLuint mask = 0;
};

TEST_F(CloneStampTest, LayerDabReplacesAllFourChannels) {
  // KCloneLayer overwrites even the alpha, leaving 128 where the target was opaque.
  dab(texture(1, 1, {{255, 0, 0, 128}}), 1, KCloneLayer);

  EXPECT_TRUE(regionIs(0, 0, 64, 64, {255, 0, 0, 128}));
}

TEST_F(CloneStampTest, BlendedDabMixesColourAndKeepsTheTargetAlpha) {
  dab(texture(1, 1, {{255, 0, 0, 128}}), 1, KCloneBlended);

  // Red at alpha 128 over blue: 255·128/255 is about 128 red, 255·(1 - 128/255) is about 127 blue,
  // and the target's alpha 255 stays; the last argument allows for rounding.
  EXPECT_TRUE(regionIs(0, 0, 64, 64, {128, 0, 127, 255}, 2));
}

TEST_F(CloneStampTest, RepeatingDabWrapsTheSourceAndOthersClampIt) {
  const GLuint redGreen = texture(2, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}});
  // Source coordinates run 0..2 across the target: the right half repeats the left.
  dab(redGreen, 2, KCloneBlendedRepeat);
  // At column 39 the source coordinate is about 2·39.5/64 = 1.23; repeating wraps it to 0.23 (the
  // red texel), while clamping gives 1 (the green texel).
  EXPECT_TRUE(pixelIs(39, 32, {255, 0, 0, 255}, 12));

  target().clear(kBlue);
  dab(redGreen, 2, KCloneBlended);
  EXPECT_TRUE(pixelIs(39, 32, {0, 255, 0, 255}));
}

TEST_F(CloneStampTest, ThirdTextureIsUsedOnlyByProgramsOtherThanDoubleTex) {
  const GLuint red = texture(1, 1, {{255, 0, 0, 255}});
  const GLuint blue = texture(1, 1, {{0, 0, 255, 255}});
  const GLuint marker = texture(1, 1, {{1, 2, 3, 4}});
  glActiveTexture(GL_TEXTURE2);
  // A marker texture on unit 2 shows whether a dab binds, and later unbinds, a third texture
  // there.
  glBindTexture(GL_TEXTURE_2D, marker);
  glActiveTexture(GL_TEXTURE0);

  dab(red, 1, KCloneLayer, blue, KDoubleTexProgram);
  EXPECT_EQ(textureOnUnit(GL_TEXTURE2), static_cast<GLint>(marker));  // untouched
  EXPECT_TRUE(regionIs(0, 0, 64, 64, {255, 0, 0, 255}));

  target().clear(kClear);
  // The lighten program binds the destination on unit 2 and leaves unit 2 unbound afterwards; red
  // lightened with blue gives (255, 0, 255).
  dab(red, 1, KCloneLayer, blue, KCloneStampModeLightenProgram);  // the lighter of source and destination
  EXPECT_EQ(textureOnUnit(GL_TEXTURE2), 0);
  EXPECT_TRUE(regionIs(0, 0, 64, 64, {255, 0, 255, 255}));
}

// A repeat dab changes blending, the write mask, texture units and wrap modes, so each of these is
// read back after it.
TEST_F(CloneStampTest, DabLeavesTheGLStateAsItFoundIt) {
  const GLuint source = texture(1, 1, {{255, 0, 0, 255}});
  dab(source, 2, KCloneBlendedRepeat);

  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
  EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_EQ(textureOnUnit(GL_TEXTURE0), 0);
  EXPECT_EQ(textureOnUnit(GL_TEXTURE1), 0);
  MyGL::bindTexture(GL_TEXTURE_2D, source);
  GLint wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
  MyGL::bindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(MyGLPrimitivesTest, FramebufferAndTextureOperationsRoundTrip) {
  GLuint colour = MyGL::createTexture(GL_RGBA, GL_UNSIGNED_BYTE, nullptr, 8, 8, 4);
  GLuint framebuffer = 0;
  // Saved so that rebinding it sends drawing back to the fixture's target.
  const GLuint previous = MyGL::getCurrentFramebuffer();
  MyGL::genFramebuffers(1, &framebuffer);
  MyGL::bindFramebuffer(framebuffer);
  MyGL::framebufferTexture2D(GL_TEXTURE_2D, colour, 0);
  ASSERT_TRUE(MyGL::checkFramebufferStatus());
  EXPECT_EQ(MyGL::getCurrentFramebuffer(), framebuffer);

  // The viewport must match the 8x8 attachment while drawing into it and is reset to the target
  // size afterwards.
  glViewport(0, 0, 8, 8);
  MyGL::setIdentityMatrix(GL_PROJECTION);
  // Here bottom is 0 and top is 8, so y is not flipped; the rectangle covers columns 0..3 in every
  // row, which makes the row order of the read-back irrelevant.
  MyGL::orthoProjectionX(0, 8, 0, 8, -200, 200);
  MyGL::displayRectX(0, 0, 4, 8, 0);
  uint8_t pixels[8 * 8 * 4] = {};
  MyGL::glReadPixels(0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  EXPECT_TRUE(mendora_test::regionIs({pixels, pixels + sizeof pixels}, 8, 0, 0, 4, 8, kRed));
  MyGL::bindFramebuffer(previous);
  MyGL::deleteFramebuffers(1, &framebuffer);
  glViewport(0, 0, kWidth, kHeight);

  std::vector<uint8_t> back(8 * 8 * 4);
  // The texture outlives the deleted framebuffer, so its contents still read back.
  MyGL::readRGBATexture(colour, 8, 8, back.data());
  EXPECT_TRUE(mendora_test::regionIs(back, 8, 0, 0, 4, 8, kRed));

  MyGL::bindTexture(GL_TEXTURE_2D, colour);
  // texImage2D reports success; with width -1 it returns false and, as checked next, leaves no GL
  // error pending.
  EXPECT_TRUE(MyGL::texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
  EXPECT_FALSE(MyGL::texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, -1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));  // the failed upload leaves nothing pending

  GLuint names[2] = {colour, 0};
  MyGL::genTextures(1, &names[1]);
  MyGL::deleteTextures(2, names);
  // deleteTextures zeroes the names it is given.
  EXPECT_EQ(names[0], 0u);
  EXPECT_EQ(names[1], 0u);
  EXPECT_FALSE(glIsTexture(colour));
}

using MyGLPrimitivesDeathTest = MyGLPrimitivesTest;

TEST_F(MyGLPrimitivesDeathTest, BrokenInvariantsAbortTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Five numbers are not a whole number of x, y, width, height groups.
  EXPECT_EXIT(MyGL::displayMultiRectX({1, 2, 3, 4, 5}, 0), testing::KilledBySignal(SIGABRT), "Bad MultiRect array!");
  // An error that earlier code left pending is fatal to the next program change.
  EXPECT_EXIT(
      {
        glEnable(0xFFFF);
        MyGL::useProgram(KNoTexProgram);
      },
      testing::KilledBySignal(SIGABRT), "GL_INVALID_ENUM");
}

}  // namespace
