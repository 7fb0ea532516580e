// The brush settings the root menu opens for a tool menu, with the real settings panels: replacing,
// the countdowns that slider changes restart, what closes them, the tablet's card and the loupes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EditingRootMenuTransientTest.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TouchDispatcher.h"

namespace editing_root_menu_test {
namespace {

using Calls = std::vector<std::string>;

// Passed on every opening, so each container is built from the same arguments.
constexpr int kBrushSettingsTestCount = 3;
constexpr int kBrushSettingsTestPanelType = 0;

// Counts only the direct subviews of root that are BrushVisualSettingsContentView, so a preview
// nested deeper is not counted.
int editingRootMenuTransientPreviewsIn(ui::View& root) {
  int previews = 0;
  for (const auto& view : root.subviews())
    if (dynamic_cast<BrushVisualSettingsContentView*>(view.get())) ++previews;
  return previews;
}

class EditingRootMenuTransientBrushSettings : public EditingRootMenuTransientTest {
 protected:
  void openSettings() {
    rootMenu.showBrushSettingsPanelWithParameters(kBrushSettingsTestCount, kBrushSettingsTestPanelType, "Brush", true);
  }
  // The preview's alpha as the screen shows it once its fades are over; a failure, and NaN, when
  // the settings have closed.
  double previewAlpha() {
    const SettingsContainerView* container = transient.settingsContainer();
    if (container == nullptr) {
      ADD_FAILURE() << "the settings closed";
      // NaN compares unequal to every value, so a caller's EXPECT_EQ fails as well.
      return std::nan("");
    }
    return container->previewView()->alpha();
  }
  // A slider of the open panel moved, as the slider reports it.
  void moveSlider(float value, int parameter) {
    SettingsContainerView* container = transient.settingsContainer();
    ASSERT_NE(container, nullptr) << "the settings closed";
    // Calls the panel's handler directly, with no touch, as the slider would report a move.
    container->panel()->sliderValueChanged(value, parameter);
  }
  // From the opening.
  void advanceTo(double seconds) { mainLoop.advance(m_openedAt + seconds - mainLoop.clock.now()); }
  // Call right after openSettings, so advanceTo counts from the opening.
  void markOpened() { m_openedAt = mainLoop.clock.now(); }

 private:
  double m_openedAt = 0;
};

TEST_F(EditingRootMenuTransientBrushSettings, ASecondOpeningReplacesTheContainer) {
  choose(EditingRootMenu::KToolRemoval, 0);
  // The work view's slide in is over.
  mainLoop.advanceByFrames(1);
  // Read after the slide in, and compared at the end once both openings' fades have run, so
  // neither opening leaves its animations running.
  const int counterBefore = g_ui_animation_counter;
  toolCalls({});
  openSettings();
  const SettingsContainerView* first = transient.settingsContainer();
  openSettings();
  ASSERT_TRUE(rootMenu.isBrushSettingsPanelVisible());
  ASSERT_NE(transient.settingsContainer(), nullptr);
  EXPECT_NE(transient.settingsContainer(), first);
  // Filtered to these two names; the disappear between the two appears is the first container
  // closing as the second opens.
  EXPECT_EQ(toolCalls({"onBrushSetingsPanelAppear", "onBrushSetingsPanelDisappear"}),
            (Calls{"onBrushSetingsPanelAppear", "onBrushSetingsPanelDisappear", "onBrushSetingsPanelAppear"}));

  // Past the appear duration, so the replaced container's preview has finished fading.
  mainLoop.advanceByFrames(SettingsContainerView::kAppearDuration + 0.1);
  EXPECT_EQ(editingRootMenuTransientPreviewsIn(screen->view()), 1) << "the first container's preview faded away";
  const SettingsContainerView* second = transient.settingsContainer();
  ASSERT_NE(second, nullptr) << "the settings closed";
  EXPECT_EQ(second->previewView()->superview(), &screen->view());
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  EXPECT_GT(rootMenu.getSettingsPanelHeight(), 0);
}

// Opened at 0, a slider moved at 2.5: the preview fades at 1 and again at 3.5, the settings close
// at 5.5 and the bottom container comes back.
TEST_F(EditingRootMenuTransientBrushSettings, EachSliderChangeRestartsBothCountdowns) {
  choose(EditingRootMenu::KToolRemoval, 0);
  openSettings();
  markOpened();
  toolCalls({});
  struct Step {
    double at;
    double previewAlpha;
  };
  // The preview is shown at 0.9 s and faded at 1.1 s, so it fades at 1 s; it stays faded at 2.4 s.
  for (const Step& step : {Step{0.9, 1}, {1.1, 0}, {2.4, 0}}) {
    advanceTo(step.at);
    EXPECT_EQ(previewAlpha(), step.previewAlpha) << step.at;
  }
  advanceTo(2.5);
  // The move at 2.5 s restarts both countdowns: the preview shows again until 3.5 s and the
  // settings stay until 5.5 s.
  moveSlider(40, kBrushParameterSize);
  EXPECT_EQ(toolCalls({"setBrushSliderValue"}), (Calls{"setBrushSliderValue 40 0"}));
  for (const Step& step : {Step{3.4, 1}, {3.6, 0}, {5.4, 0}}) {
    advanceTo(step.at);
    EXPECT_EQ(previewAlpha(), step.previewAlpha) << step.at;
    EXPECT_TRUE(rootMenu.isBrushSettingsPanelVisible()) << step.at;
  }
  advanceTo(5.6);
  EXPECT_FALSE(rootMenu.isBrushSettingsPanelVisible());
  // Two disappear calls for one closing are expected.
  EXPECT_EQ(toolCalls({"onBrushSetingsPanelDisappear"}).size(), 2u)
      << "once from the container's close, once from the root menu's";
}

// Opened at 0; at 2.5 a finger goes down on a part of the settings, moves along it until 2.9 and
// lifts: the settings stay until 3 s after the lift (a drag that reached the photo would have
// closed them at once).
TEST_F(EditingRootMenuTransientBrushSettings, AnyTouchOnTheSettingsRestartsTheirCountdown) {
  struct Place {
    const char* name;
    // Where the finger goes down on the open settings, in the screen view's coordinates.
    std::function<ui::Point(SettingsContainerView&)> at;
  };
  const std::vector<Place> places = {
      {"the size slider's track, away from its thumb",
       [this](SettingsContainerView& settings) {
         CustomSliderView* slider = settings.panel()->slider(kBrushParameterSize);
         const ui::Rect thumb = slider->thumbRect();
         // 40 points right of the thumb on its vertical middle, converted to the screen view's
         // coordinates where the dispatcher delivers touches.
         return slider->convertPoint({thumb.maxX() + 40, thumb.midY()}, &screen->view());
       }},
      {"the strip above the panel",
       [](SettingsContainerView& settings) {
         const ui::Rect strip = settings.stripView()->frame();
         // 3 points below the strip's top edge, taken from its frame without conversion.
         return ui::Point{strip.midX(), strip.minY() + 3};
       }},
      {"the size caption",
       [this](SettingsContainerView& settings) {
         ui::Label* caption = settings.panel()->captionLabel(kBrushParameterSize);
         return caption->convertPoint({caption->bounds().midX(), caption->bounds().midY()}, &screen->view());
       }},
  };
  choose(EditingRootMenu::KToolRemoval, 0);
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    openSettings();
    markOpened();
    // Lets the appearance finish so the touch lands on settings at rest.
    mainLoop.advanceByFrames(SettingsContainerView::kAppearDuration);
    ui::TouchDispatcher fingers(screen->view());
    advanceTo(2.5);
    SettingsContainerView* settings = transient.settingsContainer();
    ASSERT_NE(settings, nullptr) << "the settings closed before the finger went down";
    const ui::Point down = place.at(*settings);
    fingers.touchBegan(1, down, mainLoop.clock.now());
    // Four moves of 8 points at 0.1 s steps, from 2.6 to 2.9 s, ending 32 points to the right
    // where the finger lifts.
    for (int step = 1; step <= 4; ++step) {
      advanceTo(2.5 + 0.1 * step);
      fingers.touchMoved(1, {down.x + 8 * step, down.y}, mainLoop.clock.now());
    }
    fingers.touchEnded(1, {down.x + 32, down.y}, mainLoop.clock.now());
    // 5.8 s is before 2.9 + 3 = 5.9 s, and 6.0 s is after it.
    advanceTo(5.8);
    EXPECT_TRUE(rootMenu.isBrushSettingsPanelVisible()) << "counted from the lift at 2.9";
    advanceTo(6.0);
    EXPECT_FALSE(rootMenu.isBrushSettingsPanelVisible());
    // Lets the fade end before the next place opens new settings.
    mainLoop.advanceByFrames(SettingsContainerView::kFadeDuration + 0.1);
  }
}

// No tool is chosen, so the move at 2.5 s restarts nothing and the settings close at 3 s, as if
// untouched.
TEST_F(EditingRootMenuTransientBrushSettings, WithoutAToolMenuASliderChangeRestartsNothing) {
  openSettings();
  markOpened();
  advanceTo(2.5);
  moveSlider(40, kBrushParameterSize);
  advanceTo(2.9);
  EXPECT_TRUE(rootMenu.isBrushSettingsPanelVisible());
  advanceTo(3.1);
  EXPECT_FALSE(rootMenu.isBrushSettingsPanelVisible());
}

TEST_F(EditingRootMenuTransientBrushSettings, DrawingAMessageOrATapOnThePreviewClosesThem) {
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  const std::vector<Case> cases = {
      {"drawing", [this] { rootMenu.handleOneFingerMove(); }},
      {"a read-out", [this] { rootMenu.showInfoViewWithTitle("Zoom", "150%", InfoPanel::kTypeReadOut); }},
      {"a tap on the preview",
       [this] {
         ASSERT_NE(transient.settingsContainer(), nullptr);
         // Calls the preview's tap handler directly rather than dispatching a touch.
         transient.settingsContainer()->previewView()->hideCurrentViewOnTap();
       }},
  };
  choose(EditingRootMenu::KToolRemoval, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openSettings();
    mainLoop.advanceByFrames(SettingsContainerView::kAppearDuration);
    toolCalls({});
    c.close();
    EXPECT_FALSE(rootMenu.isBrushSettingsPanelVisible());
    EXPECT_FALSE(toolCalls({"onBrushSetingsPanelDisappear"}).empty());
    mainLoop.advanceByFrames(SettingsContainerView::kFadeDuration + 0.1);
    // After the fade no preview is left in the screen view.
    EXPECT_EQ(editingRootMenuTransientPreviewsIn(screen->view()), 0);
  }
}

TEST_F(EditingRootMenuTransientBrushSettings, ANewWindowSizeLaysTheOpenSettingsOutAgain) {
  openSettings();
  rootMenu.updateControlsOnRotateToFitWindowSize({480, 320});
  ASSERT_NE(transient.settingsContainer(), nullptr);
  // The strip's width follows the new window width of 480.
  EXPECT_EQ(transient.settingsContainer()->stripView()->frame().size.width, 480) << "one row across the new width";
}

TEST_F(EditingRootMenuTransientBrushSettings, TheTabletCardTakesTheValuesReportsItsSlidersAndFadesOut) {
  choose(EditingRootMenu::KToolRemoval, 0);
  // The work view's slide in is over.
  mainLoop.advanceByFrames(1);
  const int counterBefore = g_ui_animation_counter;
  rootMenu.showiPadBrushSettingsPanelWithCount(kBrushSettingsTestCount, "Brush", true);
  ASSERT_TRUE(rootMenu.isIPadSettingsPanelVisible());
  EXPECT_FALSE(rootMenu.isBrushSettingsPanelVisible());
  // Waits out the card's appear fade before its calls are taken.
  mainLoop.advanceByFrames(BrushSettingsViewIPad::kFadeDuration + 0.1);
  toolCalls({});

  BrushSettingsViewIPad* card = transient.brushSettingsCard();
  ASSERT_NE(card, nullptr);
  rootMenu.setCurrentBrushSettingsValues({40, 0.5f, 0.8f});
  // The first value sets the size slider, here 40.
  EXPECT_EQ(card->slider(kBrushParameterSize)->getCurrentValue(), 40);
  card->sliderValueChanged(45, kBrushParameterSize);
  EXPECT_EQ(toolCalls({"setBrushSliderValue"}), (Calls{"setBrushSliderValue 45 0"}));
  // The weak pointer outlives the card's view, so its expiry after the fade shows the view was
  // destroyed.
  const std::weak_ptr<const void> cardAlive = card->getView()->lifetime();

  rootMenu.hideiPadBrushSettingsPanel();
  // The tool menu is told of the disappearance at once, while the card is still visible during its
  // fade.
  EXPECT_EQ(toolCalls({"onBrushSetingsPanelDisappear"}).size(), 1u) << "told at once, not at the fade's end";
  EXPECT_TRUE(rootMenu.isIPadSettingsPanelVisible());
  mainLoop.advanceByFrames(BrushSettingsViewIPad::kFadeDuration + 0.1);
  EXPECT_FALSE(rootMenu.isIPadSettingsPanelVisible());
  EXPECT_TRUE(cardAlive.expired());
  EXPECT_EQ(g_ui_animation_counter, counterBefore);

  // A card opened while the last one fades stays.
  rootMenu.showiPadBrushSettingsPanelWithCount(1, "Brush", true);
  rootMenu.hideiPadBrushSettingsPanel();
  // Shown while the previous card fades, this card must survive the end of that fade.
  rootMenu.showiPadBrushSettingsPanelWithCount(1, "Brush", true);
  mainLoop.advanceByFrames(BrushSettingsViewIPad::kFadeDuration + 0.1);
  EXPECT_TRUE(rootMenu.isIPadSettingsPanelVisible());
}

TEST_F(EditingRootMenuTransientBrushSettings, TheTabletLoupeIsMadeHiddenAndItsAppliedValuesAreKept) {
  // On the tablet profile only the tablet loupe exists, hidden, with zoom and radius at 50.
  ASSERT_NE(transient.loupeIPad(), nullptr);
  EXPECT_EQ(transient.loupe(), nullptr);
  EXPECT_TRUE(transient.loupeIPad()->isHidden());
  EXPECT_EQ(transient.loupeZoom(), 50);
  EXPECT_EQ(transient.loupeRadius(), 50);

  rootMenu.showLoupeWithZoomValueIPad(70, 30);
  EXPECT_FALSE(transient.loupeIPad()->isHidden());
  ui::Button apply;
  apply.setTag(LoupeToolMenuIPad::kApplyTag);
  // A plain button tagged kApplyTag makes the loupe handle the press as apply, so the 70 and 30
  // shown become the kept values.
  transient.loupeIPad()->onApplyCancelBntPressed(apply);
  EXPECT_EQ(transient.loupeZoom(), 70);
  EXPECT_EQ(transient.loupeRadius(), 30);
}

class EditingRootMenuTransientOnPhone : public EditingRootMenuTransientTest {
 protected:
  // Set at construction, before SetUp runs, so the fixture's screen is built with the phone
  // profile; it ends with the fixture.
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 240, 320, 2)};
};

TEST_F(EditingRootMenuTransientOnPhone, ThePhoneLoupeCoversTheRootViewHidden) {
  ASSERT_NE(transient.loupe(), nullptr);
  EXPECT_EQ(transient.loupeIPad(), nullptr);
  EXPECT_TRUE(transient.loupe()->isHidden());
  // The phone loupe's frame starts at the origin and has the screen view's full size.
  EXPECT_EQ(transient.loupe()->frame(), ui::Rect(ui::Point(0, 0), screen->view().frame().size));
}

}  // namespace
}  // namespace editing_root_menu_test
