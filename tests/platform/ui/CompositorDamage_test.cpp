// The compositor draws only where the tree changed: nothing for an unchanged frame, the boxes a
// change touched otherwise, plus what older framebuffers missed.
#include "ApplicationFixture.h"
#include "CompositorTestApi.h"

#include <SDL2/SDL.h>

namespace {

using ui::Color;
using uitest::ApplicationTest;
using uitest::Canvas;

// The canvas is painted magenta before a render, so any pixel still magenta afterwards was not
// drawn.
const std::array<int, 3> kMagenta{255, 0, 255};
const std::array<int, 3> kWhite{255, 255, 255};
const std::array<int, 3> kRed{255, 0, 0};
const std::array<int, 3> kGreen{0, 255, 0};
const std::array<int, 3> kBlue{0, 0, 255};

// A white 100x80 root with three 20-point squares: a red at (10, 10), b blue at (60, 40), c
// green at (10, 50).
class DamageTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    openWindow({64, 48}).glContext().makeCurrent();
    canvas = std::make_unique<Canvas>(100, 80);
    compositor = std::make_unique<ui::Compositor>();
    root.setFrame({0, 0, 100, 80});
    root.setBackgroundColor(Color::white());
    a = square({10, 10, 20, 20}, Color::rgb(255, 0, 0));
    b = square({60, 40, 20, 20}, Color::rgb(0, 0, 255));
    c = square({10, 50, 20, 20}, Color::rgb(0, 255, 0));
    // If this first frame drew nothing, the fixture has no known picture for the tests to compare
    // against.
    ASSERT_TRUE(render(1)) << "a first frame draws whole";
  }

  ui::Layer* square(const ui::Rect& frame, const Color& colour) {
    ui::Layer* layer = root.addSublayer(std::make_unique<ui::Layer>());
    layer->setFrame(frame);
    layer->setBackgroundColor(colour);
    return layer;
  }

  // Returns whether anything was drawn. bufferAge is how many frames old the framebuffer's
  // contents are.
  bool render(int bufferAge) { return compositor->render(root, {100, 80}, 1, 0, Color::black(), bufferAge); }

  ui::Layer root;
  ui::Layer* a = nullptr;
  ui::Layer* b = nullptr;
  ui::Layer* c = nullptr;
  std::unique_ptr<Canvas> canvas;
  std::unique_ptr<ui::Compositor> compositor;
};

TEST_F(DamageTest, AnUnchangedFrameDrawsNothingAndAChangeRedrawsOnlyWhatItTouches) {
  canvas->paint(255, 0, 255);
  // Nothing changed, so nothing is drawn and the magenta stays.
  EXPECT_FALSE(render(1));
  EXPECT_EQ(canvas->pixel(50, 5), kMagenta);

  // The backing version before the colour is set to the value it already has.
  const uint64_t drawn = a->backingVersion();
  a->setBackgroundColor(Color::rgb(255, 0, 0));
  EXPECT_FALSE(render(1)) << "setting the colour it has changes nothing";
  EXPECT_EQ(a->backingVersion(), drawn);

  a->setBackgroundColor(Color::rgb(0, 255, 0));
  EXPECT_TRUE(render(1));
  // Only a's box is drawn. The canvas is still magenta from earlier, so the rest shows whether
  // more was drawn.
  EXPECT_EQ(canvas->pixel(20, 20), kGreen);
  EXPECT_EQ(canvas->pixel(70, 50), kMagenta) << "b was not drawn again";
  EXPECT_EQ(canvas->pixel(50, 5), kMagenta);

  canvas->paint(255, 0, 255);
  // A move damages both the box it left and the box it moves into.
  a->setPosition({50, 20});
  EXPECT_TRUE(render(1));
  EXPECT_EQ(canvas->pixel(15, 15), kWhite) << "where a was shows what lies behind";
  EXPECT_EQ(canvas->pixel(50, 20), kGreen) << "where it is now";
  EXPECT_EQ(canvas->pixel(70, 50), kMagenta);

  canvas->paint(255, 0, 255);
  b->setHidden(true);
  EXPECT_TRUE(render(1));
  EXPECT_EQ(canvas->pixel(70, 50), kWhite) << "a layer hidden leaves its box to be drawn";
  EXPECT_EQ(canvas->pixel(20, 60), kMagenta);

  canvas->paint(255, 0, 255);
  c->removeFromSuperlayer();
  EXPECT_TRUE(render(1));
  EXPECT_EQ(canvas->pixel(20, 60), kWhite) << "and so does a layer removed";
  // a was not drawn again here.
  EXPECT_EQ(canvas->pixel(50, 20), kMagenta);
}

TEST_F(DamageTest, AnExposedFrameIsDrawnWholeWithoutDrawingAnyBackingAgain) {
  const uint64_t rootDrawn = root.backingVersion(), aDrawn = a->backingVersion();
  canvas->paint(255, 0, 255);
  // Marks the whole frame for drawing, for instance after an expose.
  compositor->invalidate();
  EXPECT_TRUE(render(1));
  EXPECT_EQ(canvas->pixel(50, 5), kWhite);
  EXPECT_EQ(canvas->pixel(20, 20), kRed);
  // The framebuffer is redrawn from the backings already made; none of them is redrawn.
  EXPECT_EQ(root.backingVersion(), rootDrawn);
  EXPECT_EQ(a->backingVersion(), aDrawn);
}

TEST_F(DamageTest, ATextureLayerShowingANewFrameDamagesOnlyItsOwnRectangle) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const uint8_t blue[4] = {0, 0, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blue);
  // The texture has no mipmaps, so GL's default mipmapped minifying filter would leave it
  // incomplete; GL_NEAREST avoids that.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  ui::Layer* view = root.addSublayer(std::make_unique<ui::Layer>());
  // Spans x 40 to 60 and y 0 to 20.
  view->setFrame({40, 0, 20, 20});
  view->setContentsTexture(texture, true);
  render(1);

  canvas->paint(255, 0, 255);
  view->setContentsTexture(texture, true);  // the same texture, drawn anew
  EXPECT_TRUE(render(1));
  EXPECT_EQ(canvas->pixel(50, 10), kBlue);
  EXPECT_EQ(canvas->pixel(20, 20), kMagenta);
  // x 65 is just right of the texture layer and falls in no other changed box.
  EXPECT_EQ(canvas->pixel(65, 10), kMagenta);
  glDeleteTextures(1, &texture);
}

// After a, b and c changed in three frames one after the other, which squares and whether the
// white background a framebuffer of this age gets drawn again.
struct AgeCase {
  int bufferAge;
  bool a, b, c, background;
};

class BufferAge : public DamageTest, public ::testing::WithParamInterface<AgeCase> {};

// a, b and c change in three frames one after another, and magenta is painted only before the
// last. A framebuffer of age n needs the damage of the last n frames: age 1 gets c, age 2 gets b
// and c, and age 3 gets all three. Ages 0 and 9 redraw the whole frame, background included.
TEST_P(BufferAge, AnOlderFramebufferGetsTheDamageOfTheFramesItMissed) {
  const AgeCase& age = GetParam();
  a->setOpacity(0.5);
  render(1);
  b->setOpacity(0.5);
  render(1);
  canvas->paint(255, 0, 255);
  c->setOpacity(0.5);
  EXPECT_TRUE(render(age.bufferAge));
  EXPECT_EQ(canvas->pixel(20, 20) != kMagenta, age.a);
  EXPECT_EQ(canvas->pixel(70, 50) != kMagenta, age.b);
  EXPECT_EQ(canvas->pixel(20, 60) != kMagenta, age.c);
  EXPECT_EQ(canvas->pixel(50, 5) != kMagenta, age.background);
}

INSTANTIATE_TEST_SUITE_P(Ages, BufferAge,
                         ::testing::Values(AgeCase{1, false, false, true, false}, AgeCase{2, false, true, true, false},
                                           AgeCase{3, true, true, true, false}, AgeCase{0, true, true, true, true},
                                           AgeCase{9, true, true, true, true},
                                           // No age known: the kept copy of the last frame is copied whole.
                                           AgeCase{ui::Compositor::kUnknownBufferAge, true, true, true, true}));

TEST_F(ApplicationTest, AnAnimationHeldAtItsEndStaysOnScreenAfterItEnds) {
  ui::Window& window = openWindow({40, 40});
  application->launch(std::nullopt);
  ui::Layer* thumb = window.rootLayer().addSublayer(std::make_unique<ui::Layer>());
  thumb->setFrame({15, 15, 10, 10});
  thumb->setBackgroundColor(Color::rgb(255, 0, 0));
  // Twice the size over 0.1 s.
  ui::LayerAnimation grow =
      ui::LayerAnimation::basic(ui::LayerProperty::Transform, ui::AffineTransform(), ui::AffineTransform::scaling(2, 2), 0.1);
  // Both flags keep the final scale on the layer after the animation's time has passed.
  grow.removedOnCompletion = false;
  grow.fillsForwards = true;
  thumb->addAnimation("pulsing", grow);
  window.render();
  // Go past the 0.1 s end, and let the run loop handle the ending.
  clock.advance(0.2);
  application->runLoop().runPending();
  window.render();
  // Scaled about its middle, the 10-point square now spans 10 to 30, so x 12 is inside and x 8 is
  // not.
  EXPECT_EQ(window.readPixels()->pixel(12, 20)[0], 255) << "drawn at twice its size after the end";
  EXPECT_EQ(window.readPixels()->pixel(8, 20)[0], 0);
}

TEST_F(ApplicationTest, AnExposeEventRecompositesTheWindowWithoutRedrawingTheRootView) {
  ui::Window& window = openWindow({64, 48});
  int draws = 0;
  window.rootLayer().setDrawFunction([&](cairo_t*, const ui::Rect&) { ++draws; });
  window.render();
  ASSERT_EQ(draws, 1);
  EXPECT_FALSE(window.needsComposite());

  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&event);
  // The same event is reused as a quit event, so run() returns once the expose has been handled.
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  application->run();
  // The expose asks only for a recomposite; the root's draw function still ran just once.
  EXPECT_TRUE(window.needsComposite());
  window.render();
  EXPECT_FALSE(window.needsComposite());
  EXPECT_EQ(draws, 1);
}

}  // namespace
