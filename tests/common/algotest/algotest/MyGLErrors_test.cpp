// GL error reports and the fatal pending-error check.
#include "algotest/algotest/MyGLErrors.h"

#include "tests/support/GLTest.h"

#include <string>

namespace {

using namespace algotest::MyGL;
using GLErrors = mendora_test::GLTest;

std::string dumped(GLenum error) {
  testing::internal::CaptureStderr();
  dumpGLError("", 12, "glDrawElements(...)", error);
  return testing::internal::GetCapturedStderr();
}

TEST(GLErrorsDump, NamesEachErrorWithTheCallText) {
  const struct {
    GLenum error;
    const char* line;
  } cases[] = {
      {GL_INVALID_ENUM, "dumpGLError: GL::12:glDrawElements(...)() GL_INVALID_ENUM\n"},
      {GL_INVALID_VALUE, "dumpGLError: GL::12:glDrawElements(...)() GL_INVALID_VALUE\n"},
      {GL_INVALID_OPERATION, "dumpGLError: GL::12:glDrawElements(...)() GL_INVALID_OPERATION\n"},
      {GL_OUT_OF_MEMORY, "dumpGLError: GL::12:glDrawElements(...)() GL_OUT_OF_MEMORY\n"},
      {GL_INVALID_FRAMEBUFFER_OPERATION, "dumpGLError: GL::12:glDrawElements(...)() GL_INVALID_FRAMEBUFFER_OPERATION\n"},
      {0x507, "dumpGLError: GL::12:glDrawElements(...)() glError (0x507)\n\n"},
  };
  for (const auto& c : cases) {
    const std::string line = dumped(c.error);
    // Only the end of the output is compared, so a prefix before the expected text is allowed; a
    // code without a name is printed in hex followed by an extra newline.
    ASSERT_GE(line.size(), std::string(c.line).size());
    EXPECT_EQ(line.substr(line.size() - std::string(c.line).size()), c.line) << std::hex << c.error;
  }
  EXPECT_EQ(dumped(GL_NO_ERROR), "");
}

TEST_F(GLErrors, CheckDrainsAndReturnsTheErrorWithoutStopping) {
  EXPECT_EQ(checkGLError("", 1, "nothing"), static_cast<GLenum>(GL_NO_ERROR));
  // An unknown capability raises GL_INVALID_ENUM for the next check to find.
  glEnable(0xffff);
  testing::internal::CaptureStderr();
  EXPECT_EQ(checkGLError("", 7, "glEnable(0xffff)"), static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("GL::7:glEnable(0xffff)() GL_INVALID_ENUM"), std::string::npos);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the flag is drained";
  // Called after the flag was drained; with no pending error it returns instead of ending the
  // process.
  checkUnhandledGLErrors();  // nothing pending: returns
}

TEST_F(GLErrors, PendingErrorEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        glLineWidth(-1);
        checkUnhandledGLErrors();
      },
      "MyGL::checkUnhandledGLErrors\\(\\) GL_INVALID_VALUE");
}

}  // namespace
