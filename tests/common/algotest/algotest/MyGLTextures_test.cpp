// Texture creation, read-back and release.
#include "algotest/algotest/MyGLTextures.h"

#include "tests/support/GLTest.h"

#include <string>
#include <vector>

namespace {

using namespace algotest::MyGL;
using Textures = mendora_test::GLTest;

// Binds the texture to GL_TEXTURE_2D before the query, so calling this changes the current
// binding; the binding checks in the tests below run before any call to it.
GLint parameter(GLuint texture, GLenum name) {
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}

// Byte i holds (i * 7 + 3) truncated to 8 bits, so bytes 0, 1 and 2 hold 3, 10 and 17;
// neighbouring bytes differ, and a shifted or swapped row fails the comparison.
std::vector<uint8_t> pattern(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + 3);
  return pixels;
}

TEST_F(Textures, PixelsRoundTripThroughCreateAndReadPart) {
  const int width = 8, height = 4;
  const std::vector<uint8_t> pixels = pattern(width, height);
  GLuint texture = createTexture(GL_RGBA, GL_UNSIGNED_BYTE, pixels.data(), width, height, 4);
  ASSERT_NE(texture, 0u);

  std::vector<uint8_t> whole(pixels.size());
  // The whole-texture read runs inside a stderr capture so anything it prints stays out of the
  // test log; the captured text is not checked.
  testing::internal::CaptureStderr();
  readRGBATexture(texture, width, height, whole.data());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(whole, pixels);

  // The rectangle (2, 1)-(5, 3): rows in the texture's own order.
  std::vector<uint8_t> part(3 * 2 * 4);
  readRGBATexturePart(texture, 2, 1, 3, 2, part.data());
  for (int row = 0; row < 2; ++row) {
    // Source row 1 + row, column 2 of the 8-wide texture: for row 0 the offset is (1 * 8 + 2) * 4
    // = 40 bytes, and 12 bytes are the three RGBA pixels of one row of the part.
    const auto expected = pixels.begin() + ((1 + row) * width + 2) * 4;
    EXPECT_TRUE(std::equal(expected, expected + 12, part.begin() + row * 12)) << "row " << row;
  }
  // Starts at -1 so a query that writes nothing cannot pass the check against 0.
  GLint framebuffer = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  EXPECT_EQ(framebuffer, 0) << "reading leaves the framebuffer binding as it was";
  releaseTexture(texture);
}

TEST_F(Textures, UnpackAlignmentIsTheCallers) {
  // Three RGB pixels per row are 9 bytes; with alignment 1 the rows are packed.
  const uint8_t rgb[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 11, 21, 31, 41, 51, 61, 71, 81, 91};
  // With alignment 1, row two begins at byte 9, so its first pixel 11, 21, 31 reads back at
  // rgba[12..14], and alpha 255 is supplied for the RGB source.
  GLuint texture = createTexture(GL_RGB, GL_UNSIGNED_BYTE, rgb, 3, 2, 1);
  ASSERT_NE(texture, 0u);
  uint8_t rgba[3 * 2 * 4];
  readRGBATexture(texture, 3, 2, rgba);
  EXPECT_EQ(rgba[12], 11);
  EXPECT_EQ(rgba[13], 21);
  EXPECT_EQ(rgba[15], 255);
  releaseTexture(texture);
}

TEST_F(Textures, NewTexturesAreClampedAndFilteredAsAsked) {
  // Without a filter argument the texture gets linear filtering and stays bound; the GL_NEAREST
  // call below leaves nothing bound.
  GLuint linear = createRGBATexture(5, 3, nullptr);
  ASSERT_NE(linear, 0u);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), linear) << "a new texture stays bound";
  EXPECT_EQ(parameter(linear, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(parameter(linear, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(parameter(linear, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(parameter(linear, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

  GLuint nearest = createRGBATexture(4, 4, nullptr, GL_NEAREST);
  ASSERT_NE(nearest, 0u);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0) << "setting the filter unbinds again";
  EXPECT_EQ(parameter(nearest, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
  EXPECT_EQ(parameter(nearest, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
  releaseTexture(linear);
  releaseTexture(nearest);
}

TEST_F(Textures, RefusedUploadIsLoggedAndGivesNoName) {
  testing::internal::CaptureStderr();
  // A negative width makes the upload fail, so the call returns 0 and logs the message checked
  // next.
  EXPECT_EQ(createTexture(GL_RGBA, GL_UNSIGNED_BYTE, nullptr, -4, 4, 4), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("createTexture: Can't create texture"), std::string::npos);
  // The -1 sentinel proves the query wrote a binding before glIsTexture is asked about it.
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  ASSERT_NE(bound, -1);
  EXPECT_FALSE(glIsTexture(static_cast<GLuint>(bound))) << "the name of the refused texture is not left behind";
}

TEST_F(Textures, ReleaseDeletesAndForgetsTheName) {
  GLuint texture = createRGBATexture(2, 2, nullptr);
  const GLuint name = texture;
  // releaseTexture zeroes the variable it is given, so the name is copied first to ask GL about it
  // afterwards.
  releaseTexture(texture);
  EXPECT_EQ(texture, 0u);
  EXPECT_FALSE(glIsTexture(name));
}

TEST_F(Textures, FailedNameGenerationEndsTheProcess) {
  // The threadsafe style runs the death statement in a freshly started copy of the test binary
  // instead of forking the current process with its GL context.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GLuint ids[1];
  // A negative count makes glGenTextures raise a GL error, which genTextures turns into process
  // exit with this message.
  EXPECT_DEATH(genTextures(-1, ids), "genTextures: gl error 1281");
}

}  // namespace
