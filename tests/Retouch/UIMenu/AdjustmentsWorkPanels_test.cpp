// The adjustments work panels laid out across rotations on tablet and phone, the phone's small
// panel and title strip after a rotation, and the phone panel's collapse and expand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPad.h"
#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPhone.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "tests/Retouch/UIMenu/AdjustmentsTestSupport.h"

namespace adjustments_test {
namespace {

using AdjustPanelLines = std::vector<std::string>;
using AdjustPhone = CustomAdjustWorkMenuiPhone;

const ui::Size kAdjustPanelsTablet{1024, 768};
const ui::Size kAdjustPanelsPhoneLandscape{568, 320};
const ui::Size kAdjustPanelsPhonePortrait{320, 568};

// The calls of a kind among those recorded.
AdjustPanelLines adjustPanelCallsOf(AdjustmentsRootMenu& root, const std::string& name) {
  // root.takeCalls() hands over the recorded calls and clears them, so this also throws away calls
  // of other kinds. rfind(name, 0) == 0 is a prefix test: "updateWorkPanelSize" keeps
  // "updateWorkPanelSize:320,150,1" and drops every other kind.
  AdjustPanelLines kept;
  for (const std::string& call : root.takeCalls())
    if (call.rfind(name, 0) == 0) kept.push_back(call);
  return kept;
}

// Rotates the tablet to portrait and back, checking that only the slider's x changes and that the
// panel and the Brush button keep their frames.
TEST(AdjustmentsTabletPanel, ARotationMovesOnlyTheSlider) {
  AdjustmentsMenuBench bench(workpaneltest::tablet(), kAdjustPanelsTablet);
  ui::View* panel = bench.showPanel();
  auto& pad = dynamic_cast<CustomAdjustWorkMenuiPad&>(*bench.menu().workPanel());
  ToolView* slider = pad.sliderView();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(panel->frame().size.height, AdjustmentsToolMenu::KPadWorkPanelHeight);
  // 512 is half of the 1024-point landscape width.
  EXPECT_EQ(slider->frame().size.width, 512) << "half the landscape parent";
  const ui::Rect panelFrame = panel->frame();
  const ui::Rect brushFrame = pad.brushModeButton()->frame();
  const double sliderY = slider->frame().origin.y;

  bench.menu().fitScreenWithSize({768, 1024});
  // In portrait the slider is centred in the width to the left of the Brush button, not in the
  // whole panel, so its x is 58 rather than (768 - 512) / 2.
  EXPECT_EQ(slider->frame().origin.x, 58) << "centred in the width left of the Brush button";
  bench.menu().fitScreenWithSize({1024, 768});
  // Back in landscape the slider is centred again: (1024 - 512) / 2 = 256.
  EXPECT_EQ(slider->frame().origin.x, 256);
  EXPECT_EQ(slider->frame().origin.y, sliderY);
  EXPECT_EQ(slider->frame().size.width, 512);
  // panelFrame and brushFrame were taken before the rotation, so these two checks show the round
  // trip left both exactly where they were.
  EXPECT_EQ(panel->frame(), panelFrame);
  EXPECT_EQ(pad.brushModeButton()->frame(), brushFrame);
}

TEST(AdjustmentsTabletPanel, TheSmallPanelSlidesUpAboveTheButtonAndGoesWithApply) {
  AdjustmentsMenuBench bench(workpaneltest::tablet(), kAdjustPanelsTablet);
  bench.showPanel();
  auto& pad = dynamic_cast<CustomAdjustWorkMenuiPad&>(*bench.menu().workPanel());
  // g_ui_animation_counter goes up while an animation runs and comes back down when it ends, so
  // the test compares it with this value rather than with zero.
  const int counterBefore = g_ui_animation_counter;
  AdjustmentsMenuBench::press(pad.brushModeButton());
  ui::View* container = pad.brushModeContainer();
  ASSERT_NE(container, nullptr);
  // 884 + 140 = 1024, so the small panel's right edge is flush with the screen's right edge. Its
  // bottom is at 511 + 132 = 643.
  EXPECT_EQ(container->frame(), (ui::Rect{884, 511, 140, 132}));
  // The container is added to the root's parent view and not to the panel. Closing the panel
  // therefore does not take it away on its own, which is why the check after Apply searches the
  // parent by tag.
  EXPECT_EQ(container->superview(), &bench.root.parent());
  // The slide-up counts as exactly one animation, and settle() lets it finish.
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1);
  bench.settle();
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  AdjustmentsMenuBench::press(AdjustmentsMenuBench::control(bench.panel, CustomWorkMenu::KApplyButtonTag));
  bench.settle();
  // Apply must clear both the pad's own pointer and the view in the parent. Checking only one of
  // them would miss a container left on screen.
  EXPECT_EQ(pad.brushModeContainer(), nullptr);
  EXPECT_EQ(bench.root.parent().viewWithTag(AdjustBrushModeSmallPanel::KContainerTag), nullptr);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

TEST(AdjustmentsTabletPanel, ANewPanelTakesTheOldOnesSmallPanelAway) {
  AdjustmentsMenuBench bench(workpaneltest::tablet(), kAdjustPanelsTablet);
  bench.showPanel();
  AdjustmentsMenuBench::press(dynamic_cast<CustomAdjustWorkMenuiPad&>(*bench.menu().workPanel()).brushModeButton());
  bench.settle();
  ASSERT_NE(bench.root.parent().viewWithTag(AdjustBrushModeSmallPanel::KContainerTag), nullptr);
  // Opening a second panel must remove the first panel's small panel from the parent. The old
  // one's buttons would otherwise stay over the photo.
  bench.showPanel(3, "Saturation");
  EXPECT_EQ(bench.root.parent().viewWithTag(AdjustBrushModeSmallPanel::KContainerTag), nullptr)
      << "no small panel is left over the photo with buttons that reach nothing";
}

// One rotation case. brushMode says whether the brush button is pressed before the phone is turned
// to portrait, and settingsShowing is copied into root.brushSettingsVisible before it turns back.
// smallPanelBack is whether the small panel should then reappear.
struct AdjustPhoneRotationCase {
  const char* what;
  bool brushMode;
  bool settingsShowing;
  bool smallPanelBack;
};

TEST(AdjustmentsPhonePanel, PortraitHidesTheSmallPanelAndLandscapeBringsItBackOnlyInBrushMode) {
  // The small panel returns only when brush mode was on and the brush settings are not showing.
  // Either of the other two states leaves it closed.
  const AdjustPhoneRotationCase cases[] = {
      {"brush mode on", true, false, true},
      {"brush settings showing", true, true, false},
      {"brush mode off", false, false, false},
  };
  for (const AdjustPhoneRotationCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds its own bench, so no state carries over from the case before.
    AdjustmentsMenuBench bench(workpaneltest::phone(), kAdjustPanelsPhoneLandscape);
    bench.showPanel();
    EXPECT_EQ(bench.panel->frame().size.height, AdjustmentsToolMenu::KPhoneLandscapeWorkPanelHeight);
    auto& phone = dynamic_cast<AdjustPhone&>(*bench.menu().workPanel());
    CustomButton* brush = phone.brushModeSliderPanelButton();
    ASSERT_NE(brush, nullptr);
    EXPECT_FALSE(brush->isHidden());
    if (c.brushMode) {
      AdjustmentsMenuBench::press(brush);
      bench.settle();
      ASSERT_NE(phone.brushModeContainer(), nullptr);
    }
    // The recorded calls are cleared here, so the checks below see only what the rotation
    // recorded.
    bench.root.takeCalls();
    bench.menu().fitScreenWithSize(kAdjustPanelsPhonePortrait);
    bench.settle();
    // The rotation must lead to exactly one updateWorkPanelSize call. Portrait records 320,150,1,
    // that is the portrait width, a height of 150 and a last value of 1. The landscape check below
    // expects 568,74,0.
    EXPECT_EQ(adjustPanelCallsOf(bench.root, "updateWorkPanelSize"), AdjustPanelLines{"updateWorkPanelSize:320,150,1"});
    EXPECT_EQ(phone.brushModeContainer(), nullptr);
    // In portrait the slider panel's brush button is hidden and set back to normal, even if brush
    // mode was on before the turn.
    EXPECT_TRUE(brush->isHidden());
    EXPECT_EQ(brush->getCurrentState(), CustomButton::kStateNormal);

    // The flag is set while the phone is in portrait, so it is read when the phone turns back to
    // landscape.
    bench.root.brushSettingsVisible = c.settingsShowing;
    bench.menu().fitScreenWithSize(kAdjustPanelsPhoneLandscape);
    bench.settle();
    EXPECT_EQ(adjustPanelCallsOf(bench.root, "updateWorkPanelSize"), AdjustPanelLines{"updateWorkPanelSize:568,74,0"});
    EXPECT_EQ(phone.brushModeContainer() != nullptr, c.smallPanelBack);
    EXPECT_FALSE(brush->isHidden());
    // The button's state follows whether the small panel came back: active if it did, normal if it
    // did not.
    EXPECT_EQ(brush->getCurrentState(), c.smallPanelBack ? CustomButton::kStateActive : CustomButton::kStateNormal);
  }
}

// A 400 by 400 screen gets the portrait treatment: the same 150 height and last value of 1 as 320
// by 568, with the small panel closed and the brush button hidden.
TEST(AdjustmentsPhonePanel, ASquareIsLaidOutAsPortrait) {
  AdjustmentsMenuBench bench(workpaneltest::phone(), kAdjustPanelsPhoneLandscape);
  bench.showPanel();
  auto& phone = dynamic_cast<AdjustPhone&>(*bench.menu().workPanel());
  AdjustmentsMenuBench::press(phone.brushModeSliderPanelButton());
  bench.settle();
  bench.root.takeCalls();
  bench.menu().fitScreenWithSize({400, 400});
  bench.settle();
  EXPECT_EQ(adjustPanelCallsOf(bench.root, "updateWorkPanelSize"), AdjustPanelLines{"updateWorkPanelSize:400,150,1"});
  EXPECT_EQ(phone.brushModeContainer(), nullptr);
  EXPECT_TRUE(phone.brushModeSliderPanelButton()->isHidden());
  ui::View* title = bench.panel->viewWithTag(CustomWorkMenu::KTitlePanelTag);
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->isHidden());
  ui::View* sliderView = bench.panel->viewWithTag(AdjustPhone::KSliderViewTag);
  // The slider sits below the 54-point title strip. 54 + 53 = 107, which leaves 150 - 107 = 43
  // points for the apply strip.
  EXPECT_EQ(sliderView->frame(), (ui::Rect{0, 54, 400, 53})) << "below the title strip, above a 43-point apply strip";
}

// Mode buttons keep their state when moving between the portrait title view and the landscape
// small panel, in both directions. Settings keeps no state.
TEST(AdjustmentsPhonePanel, RotatingBackRestoresTheModeButtonsButSettingsShowsNoState) {
  AdjustmentsMenuBench bench(workpaneltest::phone(), kAdjustPanelsPhonePortrait);
  bench.showPanel();
  auto& phone = dynamic_cast<AdjustPhone&>(*bench.menu().workPanel());
  // In portrait, brush mode starts from the title panel's button, and the mode buttons live in
  // secondTitleView().
  AdjustmentsMenuBench::press(phone.brushModeTitlePanelButton());
  ui::View* modes = phone.secondTitleView();
  AdjustmentsMenuBench::press(AdjustmentsMenuBench::button(modes, AdjustPhone::KEraserTag));
  AdjustmentsMenuBench::press(AdjustmentsMenuBench::button(modes, AdjustPhone::KSettingsTag));
  bench.settle();

  bench.menu().fitScreenWithSize(kAdjustPanelsPhoneLandscape);
  bench.settle();
  // After the turn to landscape the same modes are shown in brushModePanel(). The Eraser press
  // made in portrait shows there as active.
  ui::View* small = phone.brushModePanel();
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(AdjustmentsMenuBench::button(small, AdjustPhone::KEraserTag)->getCurrentState(),
            CustomButton::kStateActive);
  EXPECT_EQ(AdjustmentsMenuBench::button(small, AdjustPhone::KShowMaskTag)->getCurrentState(),
            CustomButton::kStateNormal);
  EXPECT_EQ(AdjustmentsMenuBench::button(small, AdjustPhone::KSettingsTag)->getCurrentState(),
            CustomButton::kStateNormal)
      << "nothing records the Settings press";

  // Show Mask is pressed in the landscape small panel and the phone turns back. The portrait title
  // view's Show Mask must then be active, which shows the state travels both ways.
  AdjustmentsMenuBench::press(AdjustmentsMenuBench::button(small, AdjustPhone::KShowMaskTag));
  bench.menu().fitScreenWithSize(kAdjustPanelsPhonePortrait);
  bench.settle();
  EXPECT_EQ(AdjustmentsMenuBench::button(modes, AdjustPhone::KShowMaskTag)->getCurrentState(),
            CustomButton::kStateActive);
  // With brush mode on, the More button stays visible in portrait.
  EXPECT_FALSE(phone.moreButton()->isHidden()) << "brush mode keeps the way to the second view";
}

TEST(AdjustmentsPhonePanel, CollapseKeepsTheStripsAndExpandRestoresTheFullHeight) {
  AdjustmentsMenuBench bench(workpaneltest::phone(), kAdjustPanelsPhonePortrait);
  bench.showPanel();
  CustomWorkMenu& phone = *bench.menu().workPanel();
  ui::View* sliderView = bench.panel->viewWithTag(AdjustPhone::KSliderViewTag);
  ASSERT_NE(sliderView, nullptr);
  const double sliderHeight = sliderView->frame().size.height;
  // 150 - 54 - 44 = 52: the panel height less the 54-point title strip and a 44-point strip.
  EXPECT_EQ(sliderHeight, 150 - 54 - 44);
  const int counterBefore = g_ui_animation_counter;
  bench.root.takeCalls();

  // Swipe-down collapse: the slider fades to alpha 0 and the panel shrinks, but the strips keep
  // their place.
  phone.updatePanelForSwipeDown();
  bench.settle();
  // 98 is 150 - 52, the full height less the slider's height. 44 is the same for both collapse and
  // expand.
  EXPECT_EQ(adjustPanelCallsOf(bench.root, "setNewImageTopMargin"), AdjustPanelLines{"setNewImageTopMargin:44,0,98,0"});
  // The collapsed panel's bottom stays on the screen's bottom: 568 - 98 = 470.
  EXPECT_EQ(bench.panel->frame(), (ui::Rect{0, 568 - 98, 320, 98}));
  EXPECT_EQ(sliderView->alpha(), 0);
  EXPECT_FALSE(phone.isPanelWholeVisible());
  // A stroke followed by another swipe-down while collapsed must record no calls at all, so the
  // collapse does not run twice.
  phone.handleStartDrawAction();
  phone.updatePanelForSwipeDown();
  EXPECT_TRUE(bench.root.takeCalls().empty()) << "a collapsed panel does not collapse again";

  phone.updatePanelForSwipeUp();
  bench.settle();
  EXPECT_EQ(adjustPanelCallsOf(bench.root, "setNewImageTopMargin"),
            AdjustPanelLines{"setNewImageTopMargin:44,0,150,0"});
  // Expanding puts the panel back at 568 - 150 = 418 with its full 150-point height, and the
  // slider keeps the height it had before.
  EXPECT_EQ(bench.panel->frame(), (ui::Rect{0, 568 - 150, 320, 150}));
  EXPECT_EQ(sliderView->frame().size.height, sliderHeight);
  EXPECT_TRUE(phone.isPanelWholeVisible());
  // Both the collapse and the expand have finished their animations by now, so the counter is back
  // where it started.
  EXPECT_EQ(g_ui_animation_counter, counterBefore);

  // A stroke on the whole panel must not collapse it.
  phone.handleStartDrawAction();
  bench.settle();
  EXPECT_TRUE(phone.isPanelWholeVisible()) << "a stroke leaves the panel whole";
}

}  // namespace
}  // namespace adjustments_test
