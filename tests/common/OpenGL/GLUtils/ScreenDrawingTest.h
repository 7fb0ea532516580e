// Fixture of drawing tests: a small render target with a pixel-coordinate projection and the numbered programs.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "tests/support/GLReadBack.h"
#include "tests/support/GLTest.h"

namespace mendora_test {

// Draws into a kWidth x kHeight target cleared to transparent black. Coordinates are pixels with
// y upwards, so (x, y) lands on row y of the read-back; the colour is opaque red.
class ScreenDrawingTest : public GLTest {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 64;
  static constexpr Rgba kRed{255, 0, 0, 255};
  static constexpr Rgba kClear{0, 0, 0, 0};

  void SetUp() override {
    GLTest::SetUp();
    g_programs.init();
    m_target.emplace(kWidth, kHeight);
    m_target->clear(kClear);
    ::MyGL::setIdentityMatrix(GL_MODELVIEW);
    ::MyGL::setIdentityMatrix(GL_TEXTURE);
    ::MyGL::setIdentityMatrix(GL_PROJECTION);
    ::MyGL::orthoProjectionX(0, kWidth, 0, kHeight, -200, 200);
    ::MyGL::color4ub(kRed.r, kRed.g, kRed.b, kRed.a);
  }

  void TearDown() override {
    m_target.reset();
    GLTest::TearDown();
  }

  RenderTarget& target() { return *m_target; }

  // Whether the rectangle [x0, x1) x [y0, y1) of the target holds the colour.
  testing::AssertionResult regionIs(int x0, int y0, int x1, int y1, Rgba colour, int tolerance = 1) {
    return mendora_test::regionIs(m_target->read(), kWidth, x0, y0, x1, y1, colour, tolerance);
  }

  testing::AssertionResult pixelIs(int x, int y, Rgba colour, int tolerance = 1) {
    return regionIs(x, y, x + 1, y + 1, colour, tolerance);
  }

 private:
  std::optional<RenderTarget> m_target;
};

}  // namespace mendora_test
