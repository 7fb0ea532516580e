// What the compositor leaves alone: layers nobody can see are neither rasterised nor uploaded,
// and the textures of layers hidden for a while are kept within a budget.
#include "ApplicationFixture.h"
#include "CompositorTestApi.h"

#include "platform/ui/ScrollView.h"

namespace {

using ui::Color;
using uitest::ApplicationTest;
using uitest::Canvas;

// The root lays out its own sublayers. The returned pointer stays valid while the superlayer owns
// the layer.
ui::Layer* addSquare(ui::Layer& superlayer, const ui::Rect& frame, const Color& colour) {
  ui::Layer* layer = superlayer.addSublayer(std::make_unique<ui::Layer>());
  layer->setFrame(frame);
  layer->setBackgroundColor(colour);
  // Custom contents, so that the layer needs a backing image.
  layer->setDrawFunction([](cairo_t*, const ui::Rect&) {});
  return layer;
}

TEST_F(ApplicationTest, LayersOutsideTheWindowOrAClippingAncestorOrHiddenAreNeitherRasterisedNorUploaded) {
  openWindow({64, 48}).glContext().makeCurrent();
  Canvas canvas(100, 80);
  ui::Compositor compositor;
  ui::Layer root;
  root.setFrame({0, 0, 100, 80});
  ui::Layer* shown = addSquare(root, {10, 10, 20, 20}, Color::rgb(255, 0, 0));
  // x 120 is past the 100-point window.
  ui::Layer* beyondWindow = addSquare(root, {120, 10, 20, 20}, Color::rgb(0, 255, 0));
  ui::Layer* clip = root.addSublayer(std::make_unique<ui::Layer>());
  clip->setFrame({40, 10, 30, 30});
  clip->setMasksToBounds(true);
  // In the clip's coordinates x 35 is past its 30-point width; in root coordinates the layer spans
  // 75 to 95.
  ui::Layer* beyondClip = addSquare(*clip, {35, 0, 20, 20}, Color::rgb(0, 0, 255));
  ui::Layer* hidden = addSquare(root, {10, 50, 20, 20}, Color::rgb(255, 255, 0));
  hidden->setHidden(true);
  // A clipping ancestor wholly outside the window culls its sublayers even where they reach in.
  ui::Layer* outsideClip = root.addSublayer(std::make_unique<ui::Layer>());
  // The clip spans −50 to −10, so it lies wholly left of the window.
  outsideClip->setFrame({-50, 0, 40, 40});
  outsideClip->setMasksToBounds(true);
  // 80 points wide from −50, so the layer would reach x 30 inside the window if only its own frame
  // were tested.
  ui::Layer* reachingIn = addSquare(*outsideClip, {0, 0, 80, 20}, Color::rgb(0, 255, 255));

  compositor.render(root, {100, 80}, 1, 0, Color::black(), 1);
  EXPECT_EQ(canvas.pixel(20, 20), (std::array<int, 3>{255, 0, 0}));
  EXPECT_GT(shown->backingVersion(), 0u);
  for (ui::Layer* unseen : {beyondWindow, beyondClip, hidden, reachingIn}) EXPECT_EQ(unseen->backingVersion(), 0u);
  // Only the shown square's backing was uploaded.
  EXPECT_EQ(ui::CompositorTestApi::uploads(compositor), 1u);

  // Brought into view, their backings are made then.
  beyondWindow->setPosition({80, 60});
  // In the clip's coordinates, so the blue reaches root point (55, 25).
  beyondClip->setPosition({15, 15});
  hidden->setHidden(false);
  compositor.render(root, {100, 80}, 1, 0, Color::black(), 1);
  EXPECT_EQ(canvas.pixel(80, 60), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(canvas.pixel(55, 25), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(canvas.pixel(20, 60), (std::array<int, 3>{255, 255, 0}));
  // Its clipping ancestor is still wholly outside, so it stays culled.
  EXPECT_EQ(reachingIn->backingVersion(), 0u);
  // The first upload plus one for each of the three squares brought into view.
  EXPECT_EQ(ui::CompositorTestApi::uploads(compositor), 4u);
}

TEST_F(ApplicationTest, AScrollViewRasterisesOnlyTheRowsInViewAndTheOthersWhenScrolledTo) {
  ui::Window& window = openWindow({100, 100});
  auto scroll = std::make_unique<ui::ScrollView>(ui::Rect{0, 0, 100, 100});
  scroll->setContentSize({100, 20 * 100});
  std::vector<ui::View*> rows;
  for (int row = 0; row < 100; ++row) {
    // Rows of 20 points in a 100-point view, so rows 0 to 4 are seen at offset 0.
    auto view = std::make_unique<ui::View>(ui::Rect{0, row * 20.0, 100, 20});
    view->layer().setDrawFunction([](cairo_t*, const ui::Rect&) {});
    rows.push_back(scroll->addSubview(std::move(view)));
  }
  ui::ScrollView* shown = static_cast<ui::ScrollView*>(window.rootView().addSubview(std::move(scroll)));
  window.render();
  // The rows that have a backing image so far, in order.
  auto rasterised = [&] {
    std::vector<int> drawn;
    for (int row = 0; row < 100; ++row) {
      if (rows[row]->layer().backingVersion() > 0) drawn.push_back(row);
    }
    return drawn;
  };
  EXPECT_EQ(rasterised(), (std::vector<int>{0, 1, 2, 3, 4}));
  shown->setContentOffset({0, 1000});
  window.render();
  // Offset 1000 shows rows 50 to 54, and the rows drawn earlier keep their backings.
  EXPECT_EQ(rasterised(), (std::vector<int>{0, 1, 2, 3, 4, 50, 51, 52, 53, 54}));
}

// Two squares shown, then hidden one frame apart, with a third that keeps changing so that every
// frame draws.
class KeptTextures : public ApplicationTest {
 protected:
  // Older is hidden one frame before newer, so it is the one shown least recently.
  void SetUp() override {
    ApplicationTest::SetUp();
    openWindow({64, 48}).glContext().makeCurrent();
    canvas = std::make_unique<Canvas>(100, 80);
    compositor = std::make_unique<ui::Compositor>();
    root.setFrame({0, 0, 100, 80});
    older = addSquare(root, {10, 10, 20, 20}, Color::rgb(255, 0, 0));
    newer = addSquare(root, {40, 10, 20, 20}, Color::rgb(0, 255, 0));
    ticking = root.addSublayer(std::make_unique<ui::Layer>());
    ticking->setFrame({0, 70, 10, 10});
    render();
    older->setHidden(true);
    render();
    newer->setHidden(true);
    render();
    // The upload count with both hidden, against which uploadsToShowBoth measures.
    uploadsWhileHidden = ui::CompositorTestApi::uploads(*compositor);
  }

  void render() {
    // Moving by one point each time makes every frame differ from the last.
    ticking->setPosition({ticking->position().x + 1, 75});
    compositor->render(root, {100, 80}, 1, 0, Color::black(), 1);
  }

  // Shows both again and tells how many uploads that took.
  uint64_t uploadsToShowBoth() {
    older->setHidden(false);
    newer->setHidden(false);
    render();
    EXPECT_EQ(canvas->pixel(20, 20), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(canvas->pixel(50, 20), (std::array<int, 3>{0, 255, 0}));
    // Only the uploads since both squares were hidden.
    return ui::CompositorTestApi::uploads(*compositor) - uploadsWhileHidden;
  }

  ui::Layer root;
  ui::Layer* older = nullptr;
  ui::Layer* newer = nullptr;
  ui::Layer* ticking = nullptr;
  uint64_t uploadsWhileHidden = 0;
  std::unique_ptr<Canvas> canvas;
  std::unique_ptr<ui::Compositor> compositor;
};

// Their textures were kept while hidden, so showing them again uploads nothing.
TEST_F(KeptTextures, AHiddenLayerShownAgainNeedsNoUpload) { EXPECT_EQ(uploadsToShowBoth(), 0u); }

TEST_F(KeptTextures, OverTheBudgetTheLeastRecentlyShownGoesFirst) {
  // One 20 × 20 square at scale 1 and four bytes a pixel is 1600 bytes. The ticking layer has no
  // draw function, and the assertion shows only the two squares hold textures.
  const size_t oneSquare = 20 * 20 * 4;
  ASSERT_EQ(ui::CompositorTestApi::textureBytes(*compositor), 2 * oneSquare);
  compositor->setTextureBudget(oneSquare);
  // The budget takes effect on the next frame.
  render();
  EXPECT_EQ(ui::CompositorTestApi::textureBytes(*compositor), oneSquare);
  EXPECT_EQ(uploadsToShowBoth(), 1u) << "only the square hidden first was evicted";
}

TEST_F(KeptTextures, ADestroyedLayersTexturesGoAtTheNextFrame) {
  // The removal frees its texture on the next frame, leaving only newer's 1600 bytes.
  older->removeFromSuperlayer();
  render();
  EXPECT_EQ(ui::CompositorTestApi::textureBytes(*compositor), 20u * 20 * 4);
}

}  // namespace
