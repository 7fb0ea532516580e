/*
 * Tests SettingsContainerView and SettingsSmallContainerView with a recording delegate. The checks
 * cover the layout of the strip, panel and preview for each kind and device, the fade-in and
 * fade-out and their animation counter, slider reports with parameter ids, and closing by tap,
 * choice or apply. They also release the container from inside its own disappear notification,
 * reopen it during the fades, and remove the root view early; the fades must still remove every
 * layer.
 */
#include "BrushRadiusCirclePanelTestApi.h"
#include "BrushSettingsTestSupport.h"

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/SettingsContainerView.h"
#include "Retouch/Sources/Controls/SettingsSmallContainerView.h"

#include <functional>
#include <memory>

namespace {

using brushsettingstest::moveBrushSlider;
using brushsettingstest::strokeBrushRecognizer;

// Records what a container reports and, like the root menu, may let the container go as soon as
// it hears that the panels disappeared.
class RecordingSettingsContainerDelegate : public SettingsContainerViewDelegate {
 public:
  void handleSettingsPanelDisappear() override {
    ++disappearances;
    if (onDisappear) onDisappear();
  }
  void settingsSliderValueChanged(float value, int parameter) override { values.emplace_back(value, parameter); }

  int disappearances = 0;
  std::vector<std::pair<float, int>> values;
  std::function<void()> onDisappear;
};

// strip and panel are the expected frames. count 0 marks a kind with choice buttons, whose panel
// fills the strip.
struct SettingsContainerLayoutCase {
  const char* name;
  platform::DeviceProfile device;
  ui::Rect root;
  ui::Rect freeArea;
  int count, type;
  ui::Rect strip;
  ui::Rect panel;
  // Empty when the preview shows no brush.
  ui::Rect preview;
};

// Centres the preview across the free area's width and, vertically, between the free area's top
// and the strip's top; y is truncated only in portrait. For the stamp brush on the phone, y = 64 +
// (523 - 136 - 163) / 2 = 176 and x = (375 - 163) / 2 = 106. The x value ignores freeArea.minX,
// which is 0 in every case.
ui::Rect settingsContainerExpectedPreview(const SettingsContainerLayoutCase& c, double side, bool portrait) {
  const double stripHeight = c.strip.size.height;
  const double y = c.freeArea.minY() + (c.freeArea.size.height - stripHeight - side) / 2;
  return {(c.freeArea.size.width - side) / 2, portrait ? std::trunc(y) : y, side, side};
}

class SettingsContainerViewTest : public brushsettingstest::BrushPanelsTest {
 protected:
  // The delegate is set before showing, so reports made while the panels appear are recorded. The
  // caller owns the container.
  std::unique_ptr<SettingsContainerView> show(const ui::Rect& freeArea, int count, int type, ui::View& on) {
    auto container = std::make_unique<SettingsContainerView>(freeArea);
    container->setDelegate(&delegate);
    container->showBrushSettingsView(count, type, "Brush Settings", true, &on);
    return container;
  }

  RecordingSettingsContainerDelegate delegate;
};

TEST_F(SettingsContainerViewTest, EachKindIsLaidOutForPhonesAndTablets) {
  using brushsettingstest::phone375;
  using brushsettingstest::phone414;
  using brushsettingstest::tablet768;
  const platform::DeviceProfile tablet1024 = SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2);
  const ui::Rect phone{0, 64, 375, 523}, phoneWide{0, 44, 667, 271}, tablet{0, 64, 768, 850};
  const ui::Rect tabletWide{0, 64, 1024, 594}, tabletNarrow{0, 64, 300, 900}, phone55{0, 64, 414, 592};
  // Each strip ends at the free area's bottom, for example 451 + 136 = 587 = 64 + 523. Panels with
  // sliders start 10 points below the strip's top.
  const SettingsContainerLayoutCase cases[] = {
      // Three rows across a phone in portrait, the preview centred in the space above.
      {"stamp brush, phone", phone375(), {0, 0, 375, 667}, phone, 3, 1, {0, 451, 375, 136}, {0, 461, 375, 126}, {0, 0, 163, 163}},
      {"size, phone", phone375(), {0, 0, 375, 667}, phone, 1, 0, {0, 535, 375, 52}, {0, 545, 375, 42}, {0, 0, 163, 163}},
      {"lines, phone", phone375(), {0, 0, 375, 667}, phone, 0, 2, {0, 531, 375, 56}, {0, 531, 375, 56}, {}},
      {"mirroring, phone", phone375(), {0, 0, 375, 667}, phone, 0, 3, {0, 531, 375, 56}, {0, 531, 375, 56}, {}},
      {"stamp brush, 5.5-inch", phone414(), {0, 0, 414, 736}, phone55, 3, 1, {0, 520, 414, 136}, {0, 530, 414, 126}, {0, 0, 180, 180}},
      // One row in landscape: the three sliders side by side across the screen's longer side.
      {"stamp brush, phone landscape", phone375(), {0, 0, 667, 375}, phoneWide, 3, 1, {0, 263, 667, 52}, {0, 273, 667, 42}, {0, 0, 163, 163}},
      {"size, phone landscape", phone375(), {0, 0, 667, 375}, phoneWide, 1, 0, {0, 263, 667, 52}, {146, 273, 375, 42}, {0, 0, 163, 163}},
      {"lines, phone landscape", phone375(), {0, 0, 667, 375}, phoneWide, 0, 2, {0, 259, 667, 56}, {146, 259, 375, 56}, {}},
      // Tablets: one row, half the shorter side wide (all of it for three sliders), centred.
      {"size, tablet", tablet768(), {0, 0, 768, 1024}, tablet, 1, 0, {0, 857, 768, 57}, {192, 867, 384, 47}, {0, 0, 175, 175}},
      {"stamp brush, tablet", tablet768(), {0, 0, 768, 1024}, tablet, 3, 1, {0, 857, 768, 57}, {0, 867, 768, 47}, {0, 0, 175, 175}},
      {"lines, tablet", tablet768(), {0, 0, 768, 1024}, tablet, 0, 2, {0, 858, 768, 56}, {192, 858, 384, 56}, {}},
      {"mirroring, tablet landscape", tablet1024, {0, 0, 1024, 768}, tabletWide, 0, 3, {0, 602, 1024, 56}, {320, 602, 384, 56}, {}},
      {"stamp brush, tablet landscape", tablet1024, {0, 0, 1024, 768}, tabletWide, 3, 1, {0, 601, 1024, 57}, {128, 611, 768, 47}, {0, 0, 175, 175}},
      // A narrow tablet area keeps the three rows.
      {"stamp brush, narrow tablet", tablet768(), {0, 0, 768, 1024}, tabletNarrow, 3, 1, {0, 813, 300, 151}, {0, 823, 300, 141}, {0, 0, 175, 175}},
  };
  for (const SettingsContainerLayoutCase& c : cases) {
    const SysInfoTestApi::ScopedProfile profile(c.device);
    ui::View screen(c.root);
    auto container = show(c.freeArea, c.count, c.type, screen);
    EXPECT_EQ(container->stripView()->frame(), c.strip) << c.name;
    EXPECT_EQ(container->panel()->getView()->frame(), c.panel) << c.name;
    EXPECT_EQ(container->getSettingsPanelHeight(), c.strip.size.height) << c.name;
    BrushVisualSettingsContentView* preview = container->previewView();
    ASSERT_NE(preview, nullptr) << c.name;
    // Kinds without a brush keep the preview view but hide its round panel at alpha 0.
    EXPECT_EQ(preview->radiusPanel()->alpha(), c.preview.isEmpty() ? 0 : 1) << c.name;
    if (!c.preview.isEmpty()) {
      const bool portrait = c.freeArea.size.width <= c.freeArea.size.height;
      EXPECT_EQ(preview->frame(), settingsContainerExpectedPreview(c, c.preview.size.width, portrait)) << c.name;
    }
    if (c.count >= 2) {
      // Rows stack in portrait and narrow layouts; one row puts the sliders side by side.
      const bool oneRow = c.panel.size.height < 100;
      const ui::Rect first = container->panel()->slider(0)->frame(), second = container->panel()->slider(1)->frame();
      EXPECT_EQ(second.minY() > first.minY(), !oneRow) << c.name;
      EXPECT_EQ(second.minX() > first.maxX(), oneRow) << c.name;
    }
  }
}

TEST_F(SettingsContainerViewTest, TheLayersFadeInWhileTheCounterIsRaisedAndTheCounterComesBack) {
  auto container = show({0, 64, 375, 523}, 3, 1, root);
  // Showing raises the animation counter by one, and the fade's end lowers it again.
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1);
  EXPECT_EQ(container->stripView()->alpha(), 1) << "the model value; the fade shows it rising";
  advance(0.35);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  for (ui::View* layer : {container->stripView(), container->panel()->getView(),
                          static_cast<ui::View*>(container->previewView())}) {
    EXPECT_EQ(layer->alpha(), 1);
    EXPECT_EQ(layer->superview(), &root);
  }
  // Hiding the preview and showing it again must not leave the counter raised.
  container->hideCircleViewPanel();
  container->showCircleViewIfCreated();
  advance(0.25);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

TEST_F(SettingsContainerViewTest, AValueReachesThePreviewAndThenTheDelegateWithItsId) {
  auto container = show({0, 64, 375, 523}, 3, 1, root);
  container->setCurrentSliderValues({30, 0.5f, 0.5f});
  BrushRadiusCirclePanelTestApi preview(*container->previewView()->radiusPanel());
  EXPECT_EQ(preview.ring().frame().size.width, 30);
  moveBrushSlider(*container->panel()->slider(kBrushParameterOpacity), 0.25f);
  moveBrushSlider(*container->panel()->slider(kBrushParameterSize), 61);
  // Each move is reported as soon as it happens, with the slider's id: 2 for opacity, then 0 for
  // size.
  EXPECT_EQ(delegate.values, (std::vector<std::pair<float, int>>{{0.25f, 2}, {61.f, 0}}));
  EXPECT_FLOAT_EQ(preview.disc().alpha(), 0.25f);
  EXPECT_EQ(preview.ring().frame().size.width, 61);
}

TEST_F(SettingsContainerViewTest, ATapOnThePreviewClosesEveryLayerWithFadesAndTellsTheDelegateOnce) {
  auto container = show({0, 64, 375, 523}, 3, 1, root);
  advance(0.35);
  ui::View* strip = container->stripView();
  BrushVisualSettingsContentView* preview = container->previewView();
  strokeBrushRecognizer(*preview->tapRecognizer(), *preview, {80, 80}, {80, 80}, 0.1);
  EXPECT_EQ(delegate.disappearances, 1);
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 2) << "the preview's fade, and the panel's with the strip";
  // The container drops its panel at once, even though the panel's view is still fading.
  EXPECT_EQ(container->panel(), nullptr);
  strokeBrushRecognizer(*preview->swipeRecognizer(), *preview, {80, 10}, {80, 150}, 0.1);
  EXPECT_EQ(delegate.disappearances, 1) << "a closing preview takes no more strokes";
  // The three layers remain in the root view until their fades end; the strip's alpha is already
  // the model value 0.
  EXPECT_EQ(root.subviews().size(), 3u) << "still fading";
  EXPECT_EQ(strip->alpha(), 0);
  advance(0.25);
  EXPECT_TRUE(root.subviews().empty());
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

TEST_F(SettingsContainerViewTest, ALineChoiceClosesEverythingAMomentLater) {
  auto container = show({0, 64, 375, 523}, 0, 2, root);
  advance(0.35);
  // A choice reports the button's index as its value, with id 2. The close follows only after
  // about 0.2 s.
  container->panel()->choiceButtons()[1]->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(delegate.values, (std::vector<std::pair<float, int>>{{1.f, 2}}));
  EXPECT_EQ(delegate.disappearances, 0);
  advance(0.21);
  EXPECT_EQ(delegate.disappearances, 1);
  advance(0.25);
  EXPECT_TRUE(root.subviews().empty());
}

// The root menu releases the container when it hears that the panels disappeared, often from
// inside the panel's own delayed close; the fades still run and remove every layer.
TEST_F(SettingsContainerViewTest, AContainerReleasedWhileItsLayersFadeLeavesNothingBehind) {
  struct Case {
    const char* name;
    int count, type;
    double untilReleased;  // the fades take 0.2 s from then
    // close starts the closing, and untilReleased is how long it takes before the delegate hears
    // of it.
    std::function<void(SettingsContainerView&)> close;
  };
  const Case cases[] = {
      {"tap on the preview", 3, 1, 0, [](SettingsContainerView& c) { c.hideBrushsettingsPanels(); }},
      {"choice's delayed close", 0, 3, 0.2,
       [](SettingsContainerView& c) {
         c.panel()->choiceButtons()[3]->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
       }},
      {"apply", 1, 0, 0, [](SettingsContainerView& c) { c.panel()->onApplyCancelBntPressed(nullptr); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<SettingsContainerView> container = show({0, 64, 375, 523}, c.count, c.type, root);
    // The callback destroys the container from inside its own notification.
    delegate.onDisappear = [&container] { container.reset(); };
    advance(0.1);  // still appearing
    // Taken before the release; the preview stays in the root view while it fades, so the stroke
    // below still has a target.
    BrushVisualSettingsContentView* preview = container->previewView();
    c.close(*container);
    advance(c.untilReleased + 0.1);
    EXPECT_EQ(container, nullptr) << c.name;
    // A stroke on the preview while it fades no longer reaches the released container.
    strokeBrushRecognizer(*preview->tapRecognizer(), *preview, {80, 80}, {80, 80}, 0.1);
    advance(0.15);
    advance(0.3);
    // Only the apply case may leave a view behind, and that view must be a preview.
    for (const auto& view : root.subviews()) {
      EXPECT_TRUE(dynamic_cast<BrushVisualSettingsContentView*>(view.get())) << c.name << ": only the preview of apply";
    }
    while (!root.subviews().empty()) root.subviews().back()->removeFromSuperview();
    EXPECT_EQ(g_ui_animation_counter, counterBefore) << c.name;
  }
}

TEST_F(SettingsContainerViewTest, ReopeningWithinTheFadesKeepsOnlyTheNewLayers) {
  auto container = show({0, 64, 375, 523}, 1, 0, root);
  advance(0.1);
  // Each new show replaces panels that are still fading in.
  container->showBrushSettingsView(3, 1, "Brush Settings", true, &root);
  advance(0.1);
  container->hidePanels();
  container->showBrushSettingsView(0, 3, "Stamp Mirroring", true, &root);
  const ui::View* lastPanel = container->panel()->getView();
  const ui::View* lastStrip = container->stripView();
  advance(0.05);
  // The container is released 0.05 s into the last fade-in.
  container.reset();
  advance(0.5);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  // Previews are checked only by type; the panel and strip must be the very last ones shown.
  ASSERT_EQ(root.subviews().size(), 3u) << "the last panel, its strip and its preview";
  for (const auto& view : root.subviews()) {
    EXPECT_EQ(view->alpha(), 1);
    if (!dynamic_cast<BrushVisualSettingsContentView*>(view.get())) {
      EXPECT_TRUE(view.get() == lastPanel || view.get() == lastStrip);
    }
  }
}

TEST_F(SettingsContainerViewTest, TheCounterComesBackWhenTheRootViewGoesBeforeTheFades) {
  auto screen = std::make_unique<ui::View>(ui::Rect{0, 0, 375, 667});
  auto container = show({0, 64, 375, 523}, 3, 1, *screen);
  container->hideCircleViewPanel();
  // The root view goes first, then the container, both before the fades end.
  screen.reset();
  container.reset();
  advance(0.5);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

class SettingsSmallContainerViewTest : public brushsettingstest::BrushPanelsTest {
 protected:
  // Built with a 42-point-high frame, which fitScreenWithSize later widens.
  SettingsSmallContainerView small{ui::Rect{0, 0, 375, 42}};
  RecordingSettingsContainerDelegate delegate;
};

TEST_F(SettingsSmallContainerViewTest, AChoiceClosesThePanelThroughTheDelegateAMomentLater) {
  small.setDelegate(&delegate);
  small.showBrushSettingsView(0, 3, "Stamp Mirroring", true);
  ASSERT_NE(small.panel(), nullptr);
  EXPECT_EQ(small.panel()->getView()->superview(), &small);
  small.panel()->choiceButtons()[2]->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  // The mirroring choice reports its index with id 4, where the line choice in the earlier test
  // used id 2.
  EXPECT_EQ(delegate.values, (std::vector<std::pair<float, int>>{{2.f, 4}}));
  advance(0.21);
  EXPECT_EQ(delegate.disappearances, 1);
}

TEST_F(SettingsSmallContainerViewTest, ANewPanelReplacesTheViewOfTheOldOneAndFollowsTheWidth) {
  small.setDelegate(&delegate);
  small.showBrushSettingsView(1, 0, "Brush Settings", true);
  small.showBrushSettingsView(3, 1, "Brush Settings", true);
  // The second panel's view replaces the first one's, so the container keeps a single subview.
  ASSERT_EQ(small.subviews().size(), 1u);
  // The panel's view follows the new width at origin (0, 0).
  small.fitScreenWithSize({600, 42});
  EXPECT_EQ(small.panel()->getView()->frame(), ui::Rect(0, 0, 600, 42));
  moveBrushSlider(*small.panel()->slider(1), 0.75f);
  EXPECT_EQ(delegate.values, (std::vector<std::pair<float, int>>{{0.75f, 1}}));
  // Apply tells the delegate at once, with no wait for a delayed close.
  small.panel()->onApplyCancelBntPressed(nullptr);
  EXPECT_EQ(delegate.disappearances, 1);
}

}  // namespace
