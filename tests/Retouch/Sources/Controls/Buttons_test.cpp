// The shared buttons: the three-state machine and its looks, the tracking area and its reports,
// the stacked icon-and-title layout and the radial darkening layer.
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/CustomGradientLayer.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/Controls/CustomTrackingButton.h"

#include "tests/support/ControlTouch.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <cairo.h>
#include <cmath>

namespace {

// Tests compare these lookups with EXPECT_EQ, so two lookups of the same name must compare equal.
ui::ImagePtr named(const char* name) { return ui::Image::imageNamed(name); }

using testsupport::touchControl;

class Buttons : public ::testing::Test {
 protected:
  // Every test needs the bundle's images. The message names the directory variable to set if none
  // load.
  void SetUp() override { ASSERT_TRUE(named("open_quick_normal")) << "the bundle's images (MENDORA_BUNDLE_DIR)"; }
  // A virtual loop, so fade animations finish only when the test advances it.
  testsupport::VirtualMainRunLoop runLoop;
};

TEST_F(Buttons, IconButtonStatesSwitchTheIconAndTheSettingsIndicator) {
  CustomButton button({0, 0, 60, 60}, "open_quick_normal", "open_quick_active");
  button.setActiveSettingsImageRes("tutorials_quick_active");
  ASSERT_TRUE(button.settingIcon());
  EXPECT_EQ(button.settingIcon()->tag(), CustomButton::kSettingIconTag);
  // The indicator's x of 26 is 40 - 14, inside the button's 40-point icon.
  EXPECT_EQ(button.settingIcon()->frame().origin.x, 40 - 14) << "in the top right corner of the 40-point icon";

  // One state change: the value set, the state expected afterwards, the normal-state icon
  // expected, and whether the indicator shows.
  struct Step {
    uint16_t state;
    uint16_t expectedState;
    const char* icon;
    bool indicatorShown;
  };
  // State 3 shows the settings icon and the indicator. State 2 switches to the active icon and
  // leaves the indicator as it was. States 1 and 9 are ignored and state 2 stays. State 0 restores
  // the normal icon and hides the indicator, and a later 2 does not bring it back.
  const Step steps[] = {
      {3, 3, "tutorials_quick_active", true},
      {2, 2, "open_quick_active", true},  // the indicator keeps its visibility
      {1, 2, "open_quick_active", true},  // 1 is not a state
      {9, 2, "open_quick_active", true},
      {0, 0, "open_quick_normal", false},
      {2, 2, "open_quick_active", false},
  };
  EXPECT_EQ(button.getCurrentState(), 0);
  EXPECT_TRUE(button.settingIcon()->isHidden());
  for (const Step& step : steps) {
    button.setButtonState(step.state);
    EXPECT_EQ(button.getCurrentState(), step.expectedState) << "after " << step.state;
    EXPECT_EQ(button.imageForState(ui::kControlStateNormal), named(step.icon)) << "after " << step.state;
    EXPECT_EQ(!button.settingIcon()->isHidden(), step.indicatorShown) << "after " << step.state;
  }

  button.setButtonState(3);
  // Alpha already reads 1 while the fade animation is still attached.
  EXPECT_EQ(button.settingIcon()->alpha(), 1) << "fades in to full";
  EXPECT_TRUE(button.settingIcon()->layer().hasAnimations()) << "over half a second";
  // Advancing past the fade duration plus 0.1 s must let the animation finish and detach.
  runLoop.advanceByFrames(CustomButton::kSettingIconFadeDuration + 0.1);
  EXPECT_FALSE(button.settingIcon()->layer().hasAnimations());
}

// With a background colour, states 2 and 3 show the light colour and state 0 the dark one, and
// title colours are never applied. Without one, the colours set apply only at the next state
// change: blue for 2, red for 0.
TEST_F(Buttons, TitleColoursFollowTheStateOnlyOnButtonsWithoutABackgroundColour) {
  const ui::Color red = ui::Color::rgb(255, 0, 0), blue = ui::Color::rgb(0, 0, 255);
  const ui::Color dark = ui::Color::rgb(20, 20, 20), light = ui::Color::rgb(200, 200, 200);

  CustomButton coloured({0, 0, 60, 30}, "go", dark, light);
  EXPECT_EQ(coloured.backgroundColor(), dark);
  coloured.setTitleColorForBtnNormalState(red, blue);
  const ui::Color titleBefore = coloured.titleColorForState(ui::kControlStateNormal);
  coloured.setButtonState(2);
  EXPECT_EQ(coloured.backgroundColor(), light);
  EXPECT_EQ(coloured.titleColorForState(ui::kControlStateNormal), titleBefore) << "title colours ignored";
  coloured.setButtonState(3);
  EXPECT_EQ(coloured.backgroundColor(), light);
  coloured.setButtonState(0);
  EXPECT_EQ(coloured.backgroundColor(), dark);

  CustomButton titled({0, 0, 60, 30}, "go", "open_quick_normal", "open_quick_active");
  titled.setTitleColorForBtnNormalState(red, blue);
  EXPECT_NE(titled.titleColorForState(ui::kControlStateNormal), red) << "nothing changes until the next state";
  titled.setButtonState(2);
  EXPECT_EQ(titled.titleColorForState(ui::kControlStateNormal), blue);
  titled.setButtonState(0);
  EXPECT_EQ(titled.titleColorForState(ui::kControlStateNormal), red);
}

// Only states 0 and 2 have image names. State 3 returns "" even when a settings image is set,
// state 1 returns "", and a button with no images returns "" for 0.
TEST_F(Buttons, ImageNamesByState) {
  CustomButton icon({0, 0, 60, 60}, "open_quick_normal", "open_quick_active");
  icon.setActiveSettingsImageRes("tutorials_quick_active");
  EXPECT_EQ(icon.getButtonImageNameForState(0), "open_quick_normal");
  EXPECT_EQ(icon.getButtonImageNameForState(2), "open_quick_active");
  EXPECT_EQ(icon.getButtonImageNameForState(3), "") << "even with a settings image";
  EXPECT_EQ(icon.getButtonImageNameForState(1), "");
  EXPECT_EQ(CustomButton({0, 0, 10, 10}).getButtonImageNameForState(0), "");
  EXPECT_EQ(CustomButton::getActiveTextColorForState(0), ui::Color::white());
}

// Before setBgImage, the highlighted face stays normal at state 0. State 2 puts the active face on
// both normal and highlighted. setBgImage then keeps normal and makes highlighted show active.
TEST_F(Buttons, BackgroundImageButtonsShowTheirActiveFaceWhilePressedOnlyAfterSetBgImage) {
  const auto normal = named("import_button_quick_bg_normal"), active = named("menu_button_quick_bg_active");
  CustomButton button({0, 0, 97, 97}, CustomButton::BackgroundImages{"import_button_quick_bg_normal", "menu_button_quick_bg_active"});
  EXPECT_EQ(button.backgroundImageForState(ui::kControlStateNormal), normal);
  EXPECT_EQ(button.backgroundImageForState(ui::kControlStateHighlighted), normal);
  button.setButtonState(2);
  EXPECT_EQ(button.backgroundImageForState(ui::kControlStateNormal), active);
  EXPECT_EQ(button.backgroundImageForState(ui::kControlStateHighlighted), active);
  button.setButtonState(0);
  EXPECT_EQ(button.backgroundImageForState(ui::kControlStateHighlighted), normal);
  button.setBgImage("import_button_quick_bg_normal", "menu_button_quick_bg_active");
  EXPECT_EQ(button.backgroundImageForState(ui::kControlStateNormal), normal);
  EXPECT_EQ(button.backgroundImageForState(ui::kControlStateHighlighted), active);
}

TEST_F(Buttons, AColourBecomesAOnePointStateImage) {
  CustomButton button({0, 0, 40, 20});
  // A colour given for a state becomes a 1×1 opaque image holding exactly those RGB bytes, with
  // alpha 255.
  button.setBackgroundColor(ui::Color::rgb(10, 120, 250), ui::kControlStateSelected);
  const ui::ImagePtr image = button.backgroundImageForState(ui::kControlStateSelected);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (ui::Size{1, 1}));
  EXPECT_EQ(image->picture()->pixel(0, 0), (std::array<uint8_t, 4>{10, 120, 250, 255}));
}

// Records what a tracking button reports.
struct TrackingRecorder : CustomTrackingButtonDelegate {
  // Each tracking callback appends one word, so the order of reports can be compared as a list.
  void customBtnBeginTracking(CustomTrackingButton&) override { events.push_back("begin"); }
  void customBtnContinueTracking(CustomTrackingButton&, bool outside) override {
    events.push_back(outside ? "outside" : "inside");
  }
  void customBtnEndTracking(CustomTrackingButton&) override { events.push_back("end"); }
  std::vector<std::string> events;
};

// The 40×20 button's tracking area reaches one button size past every edge: x from -40 to 80 and y
// from -20 to 40. Points 1 inside and 1 outside each bound test all four sides. A cancelled touch
// reports only "begin".
TEST_F(Buttons, TrackingReportsOutsideOnlyBeyondOneButtonSizeInEachDirection) {
  ui::View screen({0, 0, 400, 400});
  auto* button = static_cast<CustomTrackingButton*>(screen.addSubview(std::make_unique<CustomTrackingButton>(ui::Rect{150, 150, 40, 20})));
  TrackingRecorder recorder;
  button->setDelegate(&recorder);
  // touchControl takes points in the button's own coordinates.
  touchControl(*button, ui::TouchPhase::Began, {20, 10});
  // Points in the button's coordinates; the area reaches from -40 to 80 across and -20 to 40 down.
  const std::pair<ui::Point, const char*> moves[] = {
      {{79, 10}, "inside"}, {{81, 10}, "outside"}, {{-39, 10}, "inside"}, {{-41, 10}, "outside"},
      {{20, 39}, "inside"}, {{20, 41}, "outside"}, {{20, -19}, "inside"}, {{20, -21}, "outside"},
  };
  std::vector<std::string> expected{"begin"};
  for (const auto& [point, where] : moves) {
    touchControl(*button, ui::TouchPhase::Moved, point);
    expected.push_back(where);
  }
  touchControl(*button, ui::TouchPhase::Ended, {20, 10});
  expected.push_back("end");
  EXPECT_EQ(recorder.events, expected);

  recorder.events.clear();
  touchControl(*button, ui::TouchPhase::Began, {20, 10});
  touchControl(*button, ui::TouchPhase::Cancelled, {20, 10});
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin"})) << "a cancelled touch ends unreported";
}

// The indicator shows "more_quick_active" while the finger stays within one width, 60, of the
// 60-wide button. At x = 115 it is still lit. At x = 125 it goes back to "more_quick", and it
// stays that way after the touch ends.
TEST_F(Buttons, TheSettingsIndicatorLightsWhileTheFingerIsNearTheButton) {
  ui::View screen({0, 0, 400, 400});
  auto* button = static_cast<CustomButton*>(
      screen.addSubview(std::make_unique<CustomButton>(ui::Rect{150, 150, 60, 60}, "open_quick_normal", "open_quick_active")));
  const ui::ImageView& indicator = *button->settingIcon();
  touchControl(*button, ui::TouchPhase::Began, {30, 30});
  EXPECT_EQ(indicator.image(), named("more_quick_active"));
  touchControl(*button, ui::TouchPhase::Moved, {115, 30});
  EXPECT_EQ(indicator.image(), named("more_quick_active")) << "within one width";
  touchControl(*button, ui::TouchPhase::Moved, {125, 30});
  EXPECT_EQ(indicator.image(), named("more_quick"));
  touchControl(*button, ui::TouchPhase::Moved, {30, 30});
  touchControl(*button, ui::TouchPhase::Ended, {30, 30});
  EXPECT_EQ(indicator.image(), named("more_quick"));
}

TEST_F(Buttons, TitleIconButtonStacksTheIconAboveTheTitle) {
  CustomTitleIconButton button({0, 0, 81, 90}, "albums", "open_quick_normal", "open_quick_active");
  button.setTitleOffset(5);
  button.setNeedsLayout();
  button.layoutIfNeeded();
  const ui::Size title = button.titleLabel().sizeThatFits({0, 0});
  ASSERT_GT(title.height, 0);
  // The 40-high icon and the title are centred together vertically, truncated. A 14-high title,
  // for example, gives trunc((90 - 54) / 2) = 18.
  const double iconY = std::trunc((90 - (40 + title.height)) / 2);
  // Icon x is trunc((81 - 40) / 2) = 20.
  EXPECT_EQ(button.imageView().frame(), (ui::Rect{20, iconY, 40, 40}));
  // The title is centred on x 40.5 and starts 5 (the title offset) below the icon's bottom. With
  // iconY 18 that is y 63.
  EXPECT_EQ(button.titleLabel().frame(),
            (ui::Rect{std::trunc(40.5 - title.width / 2), std::trunc(5 + iconY + 40), title.width, title.height}));
  button.centerImageAndTitle();
  button.setNeedsLayout();
  button.layoutIfNeeded();
  // centerImageAndTitle changes nothing once layout runs again. The icon frame stays where layout
  // put it.
  EXPECT_EQ(button.imageView().frame(), (ui::Rect{20, iconY, 40, 40})) << "layout wins over the centring insets";
}

// In a 100×40 layer the darkening reaches alpha 128 at a distance of 40, the shorter side, from
// the centre.
TEST(GradientLayer, DarkensFromTheCentreToHalfBlackAtTheShorterSide) {
  CustomGradientLayer layer;
  layer.setBounds({0, 0, 100, 40});
  const ui::Layer::BackingImage& image = layer.backingImage(1);
  // The backing picture is padded by an inset on every side, so each layer point is shifted by it.
  auto pixelAt = [&](int x, int y) { return image.picture->pixel(x + int(image.inset), y + int(image.inset)); };
  auto alphaAt = [&](int x, int y) { return int(pixelAt(x, y)[3]); };
  EXPECT_LE(alphaAt(50, 20), 3) << "clear at the centre";
  // The point (70, 20) is 20 from the centre, half of 40, so alpha is about 64.
  EXPECT_NEAR(alphaAt(70, 20), 64, 2) << "a quarter black half way to the end circle";
  // The corner is sqrt(50² + 20²) ≈ 53.9 from the centre, beyond 40, so the end alpha of 128 holds
  // there.
  EXPECT_NEAR(alphaAt(0, 0), 128, 1) << "beyond the end circle the end colour continues";
  const auto corner = pixelAt(0, 0);
  EXPECT_EQ(corner[0] | corner[1] | corner[2], 0) << "black";
}

}  // namespace
