// The solid tool background read back from a render target, and the tools' other hook factories.
#include "OpenGL/PhotoEditor/SolidPhotoEditorToolBackground.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/EmptyPhotoEditorImageFrame.h"
#include "OpenGL/PhotoEditor/GLConfig.h"
#include "OpenGL/PhotoEditor/PhotoEditorScrollBar.h"
#include "tests/support/GLReadBack.h"
#include "tests/support/GLTest.h"

namespace {

using mendora_test::Rgba;

constexpr Rgba KOrange{255, 128, 0, 255};
constexpr Rgba KNone{0, 0, 0, 0};

// A 320 x 480 view with two pixels of margin on every side, so that bands reaching past the view
// stay visible: view point (x, y) is pixel (x + 2, y + 2) of the read-back.
class SolidBackgroundTest : public mendora_test::GLTest {
 protected:
  static constexpr int KMargin = 2;
  static constexpr int KWidth = 320 + 2 * KMargin;
  static constexpr int KHeight = 480 + 2 * KMargin;
  static constexpr TRect<float> KView{0, 0, 320, 480};
  static constexpr TRect<float> KFramedImage{10, 40, 310, 440};

  void SetUp() override {
    GLTest::SetUp();
    g_programs.init();
    m_target.emplace(KWidth, KHeight);
    m_target->clear(KNone);
    glDisable(GL_BLEND);
    MyGL::setIdentityMatrix(GL_MODELVIEW);
    MyGL::setIdentityMatrix(GL_TEXTURE);
    MyGL::setIdentityMatrix(GL_PROJECTION);
    MyGL::orthoProjectionX(-KMargin, KWidth - KMargin, -KMargin, KHeight - KMargin, -200, 200);
    MyGL::color4ub(10, 20, 30, 40);
    background->setColor(1.0f, 0.5f, 0.0f, 1.0f);
  }

  void TearDown() override {
    m_target.reset();
    GLTest::TearDown();
  }

  // Draws once so that the one-time clear is behind us, then starts again from a clear target.
  void drawPastTheFirstClear() {
    background->draw(KView, KFramedImage);
    m_target->clear(KNone);
  }

  // Whether every pixel is orange inside one of the view rectangles [x0, x1) x [y0, y1) and
  // untouched elsewhere; reports the first pixel that is not.
  testing::AssertionResult onlyPaintedIn(const std::vector<TRect<int>>& painted) {
    const std::vector<uint8_t> pixels = m_target->read();
    for (int py = 0; py < KHeight; ++py) {
      for (int px = 0; px < KWidth; ++px) {
        const int x = px - KMargin, y = py - KMargin;
        bool inside = false;
        for (const TRect<int>& r : painted) inside |= r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
        testing::AssertionResult match =
            mendora_test::regionIs(pixels, KWidth, px, py, px + 1, py + 1, inside ? KOrange : KNone);
        if (!match) return match << " at view point (" << x << ", " << y << ")";
      }
    }
    return testing::AssertionSuccess();
  }

  bool drawingColourRestored() {
    const vect4<float> colour = MyGL::getColor4ub();
    return colour.x == 10 && colour.y == 20 && colour.z == 30 && colour.w == 40;
  }

  std::unique_ptr<PhotoEditorToolBackground> background = PhotoEditorToolBackground::createBackground(KMenuRemoval);

 private:
  std::optional<mendora_test::RenderTarget> m_target;
};

TEST_F(SolidBackgroundTest, FirstUncoveredFrameClearsTheTargetThenBandsFollow) {
  background->draw(KView, KFramedImage);
  EXPECT_TRUE(onlyPaintedIn({{-KMargin, -KMargin, KWidth, KHeight}}));

  drawPastTheFirstClear();
  background->draw(KView, KFramedImage);
  // Above 321 x 40, left and right 11 x 401, below 322 x 41 from x = -1.
  EXPECT_TRUE(onlyPaintedIn({{0, 0, 321, 40}, {0, 40, 11, 441}, {310, 40, 321, 441}, {-1, 440, 321, 481}}));
  EXPECT_TRUE(drawingColourRestored());
}

TEST_F(SolidBackgroundTest, ImageCoveringTheViewDrawsNothingAndKeepsTheClearPending) {
  background->draw(KView, {-5, -5, 330, 490});
  background->draw(KView, KView);
  EXPECT_TRUE(onlyPaintedIn({}));
  // The clear is still owed to the first frame that shows background.
  background->draw(KView, KFramedImage);
  EXPECT_TRUE(onlyPaintedIn({{-KMargin, -KMargin, KWidth, KHeight}}));
}

TEST_F(SolidBackgroundTest, PointImageClearsTheWholeView) {
  drawPastTheFirstClear();
  background->draw(KView, {100, 100, 100, 100});
  EXPECT_TRUE(onlyPaintedIn({{-KMargin, -KMargin, KWidth, KHeight}}));
  EXPECT_TRUE(drawingColourRestored());
}

TEST_F(SolidBackgroundTest, UndrawableFramebufferIsLoggedAndDrawingGoesOn) {
  GLuint incomplete = 0;
  glGenFramebuffers(1, &incomplete);
  glBindFramebuffer(GL_FRAMEBUFFER, incomplete);
  testing::internal::CaptureStderr();
  background->draw(KView, {100, 100, 100, 100});
  const std::string log = testing::internal::GetCapturedStderr();
  glDeleteFramebuffers(1, &incomplete);
  EXPECT_NE(log.find("GL_INVALID_FRAMEBUFFER_OPERATION error was occured. Check window visibility."), std::string::npos)
      << log;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ToolHookFactories, EveryMenuGetsTheSolidBackgroundTheEmptyFrameAndNoScrollBar) {
  for (EActiveMenu menu : {KMenuIdle, KMenuDesktop, KMenuRemoval, KMenuCrop, KMenuRedEye}) {
    std::unique_ptr<PhotoEditorToolBackground> background = PhotoEditorToolBackground::createBackground(menu);
    EXPECT_NE(dynamic_cast<SolidPhotoEditorToolBackground*>(background.get()), nullptr) << menu;
    EXPECT_EQ(background->setHost(nullptr)->setResourceManager(nullptr)->setColor(0, 0, 0, 1), background.get());
    EXPECT_FALSE(background->needsRedraw());

    std::unique_ptr<PhotoEditorImageFrame> frame = PhotoEditorImageFrame::createImageFrame(menu);
    EXPECT_NE(dynamic_cast<EmptyPhotoEditorImageFrame*>(frame.get()), nullptr) << menu;
    EXPECT_EQ(frame->setHost(nullptr)->setResourceManager(nullptr), frame.get());
  }
  EXPECT_EQ(PhotoEditorScrollBar::createScrollBar(nullptr), nullptr);
  EXPECT_FALSE(GLConfig::isRenderTextureToFrameBufferNeeded());
}

}  // namespace
