// The compositor in the window's context: engine textures shown while another thread holds the
// engine's context, and the layer look (background, rounded corners, border, shadow, opacity).
#include "ApplicationFixture.h"

#include "platform/GLContext.h"

#include <GLES2/gl2.h>

#include <future>
#include <thread>

namespace {

using uitest::ApplicationTest;

// The job thread creates the texture in the engine's shared context and keeps that context current
// until the main thread has rendered and read the frame back. The compositor therefore has to draw
// the texture without ever taking the engine's context.
TEST_F(ApplicationTest, CompositorDrawsAnEngineTextureWhileAnotherThreadHoldsTheEngineContext) {
  ui::Window& window = openWindow({64, 48});
  std::unique_ptr<platform::GLContext> engine = window.glContext().createSharedContext();
  ASSERT_TRUE(engine);

  // These two promises order the threads. textureMade hands the texture name over only after the
  // upload has finished. compositorDone keeps the job holding the engine's context until the frame
  // has been read back and checked.
  std::promise<unsigned> textureMade;
  std::promise<void> compositorDone;
  std::thread job([&] {
    // The background job takes the engine's context and keeps it until the compositor has drawn.
    platform::GLContext::CurrentScope scope(*engine);
    ASSERT_TRUE(scope.isCurrent());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Four pixels of opaque red, each in RGBA order, which fill the whole 2×2 texture.
    const uint8_t red[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    // GLES2's default minifying filter uses mipmaps, and this texture has only level 0. Without
    // GL_NEAREST here, the texture would be incomplete and would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The upload must have finished before another context samples the texture, so glFinish runs
    // before the name is published.
    glFinish();
    textureMade.set_value(texture);
    compositorDone.get_future().wait();
    // The texture is deleted only once the compositor has finished with it, in the context that
    // created it.
    glDeleteTextures(1, &texture);
  });

  const unsigned texture = textureMade.get_future().get();
  ui::Layer* glView = window.rootLayer().addSublayer(std::make_unique<ui::Layer>());
  glView->setFrame({16, 8, 32, 32});
  // The frame spans x 16..48 and y 8..40, so (30, 20) below falls inside it and (4, 4) falls
  // outside it.
  glView->setContentsTexture(texture, true);
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  // Proof the engine's context was held meanwhile: EGL refuses it on this thread.
  EXPECT_FALSE(engine->makeCurrent());
  // The job is released only after the makeCurrent check, so the engine's context is held through
  // render, readPixels and that check.
  compositorDone.set_value();
  job.join();

  EXPECT_EQ(frame->pixelWidth(), 64);
  const auto inside = frame->pixel(30, 20);
  const auto outside = frame->pixel(4, 4);
  EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2]}), (std::vector<int>{255, 0, 0}));
  // The test expects black wherever no layer draws; the root layer has no background colour here.
  EXPECT_EQ((std::vector<int>{outside[0], outside[1], outside[2]}), (std::vector<int>{0, 0, 0}));
}

// The panel covers x 20..80 and y 20..70. With a 12-point radius, (21, 21) lies outside its curved
// corner. The shadow is offset by 8 and blurred by 4, so it reaches past x 80 on the right (point
// 83) but never as far left as x 17.
TEST_F(ApplicationTest, RoundedShadowedPanelLeavesCornersClearAndCastsItsShadowOnTheOffsetSide) {
  ui::Window& window = openWindow({120, 100});
  window.rootLayer().setBackgroundColor(ui::Color::white());
  ui::Layer* panel = window.rootLayer().addSublayer(std::make_unique<ui::Layer>());
  panel->setFrame({20, 20, 60, 50});
  panel->setBackgroundColor(ui::Color::rgb(35, 40, 53));
  panel->setCornerRadius(12);
  panel->setBorderWidth(2);
  panel->setBorderColor(ui::Color::rgb(255, 160, 0));
  panel->setShadowOpacity(0.8);
  panel->setShadowOffset({8, 8});
  panel->setShadowRadius(4);
  ui::Layer* faded = window.rootLayer().addSublayer(std::make_unique<ui::Layer>());
  faded->setFrame({90, 10, 20, 20});
  faded->setBackgroundColor(ui::Color::black());
  faded->setOpacity(0.5);
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  // The PNG is only written for inspection; none of the checks read it.
  frame->writePNG(outputPath("rounded_shadowed_panel.png"));

  // This reads the green channel. Over white it stays 255, and shadow or black lowers it.
  auto grey = [&](int x, int y) { return frame->pixel(x, y)[1]; };
  EXPECT_EQ(grey(21, 21), 255) << "the rounded corner leaves the white behind it";
  // A blue value of 53 matches the panel's rgb(35, 40, 53) and not the border's.
  EXPECT_EQ(frame->pixel(50, 45)[2], 53) << "the panel's own colour in its middle";
  // Point (50, 20) lies in the 2-point border on the top edge. The orange border has red 255 and
  // blue 0, unlike the panel (35, 53) or white (255, 255).
  EXPECT_GT(frame->pixel(50, 20)[0], 200) << "the border along the top edge";
  EXPECT_LT(frame->pixel(50, 20)[2], 60);
  EXPECT_LT(grey(83, 50), 200) << "shadow to the right, the side of the offset";
  EXPECT_EQ(grey(17, 50), 255) << "no shadow on the left";
  // The faded square spans x 90..110 and y 10..30. Black at 0.5 opacity over white gives 255 × 0.5
  // = 127.5, which is why the test accepts 128 ± 2.
  EXPECT_NEAR(grey(100, 20), 128, 2) << "half-opaque black over white";
}

}  // namespace
