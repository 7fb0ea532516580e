// The brush settings panel's layouts: those its container sends and those no screen sends yet.
#include "BrushSettingsTestSupport.h"

#include "Retouch/Sources/Controls/CustomButton.h"

#include <memory>

namespace {

using brushsettingstest::moveBrushSlider;
using brushsettingstest::RecordingBrushSettingsDelegate;

// Each panel goes on the fixture's root with the given frame, under the default 375-point phone
// profile, and reports to the recording delegate.
class BrushSettingsPanelViewLayoutTest : public brushsettingstest::BrushPanelsTest {
 protected:
  std::unique_ptr<BrushSettingsPanelView> makePanel(int count, int type, const ui::Rect& frame) {
    return std::make_unique<BrushSettingsPanelView>(frame, &root, &delegate, count, type, "Brush Settings");
  }
  RecordingBrushSettingsDelegate delegate;
};

TEST_F(BrushSettingsPanelViewLayoutTest, FittingASizeKeepsSlidersThirtyPointsInAndSharesTheWidthAmongTheChoices) {
  // One slider with type 0 gives the one-slider panel. Fitted to 500 points, its slider keeps 30
  // points at each side (500 − 60 = 440), and its value label ends at 470.
  auto remove = makePanel(1, 0, {0, 300, 375, 42});
  remove->updateControlsToFitSize({10, 400, 500, 42});
  EXPECT_EQ(remove->getView()->frame(), ui::Rect(10, 400, 500, 42));
  EXPECT_EQ(remove->sliderContainerView()->frame(), ui::Rect(0, 0, 500, 42));
  EXPECT_EQ(remove->slider(0)->frame().size.width, 440);
  EXPECT_EQ(remove->valueLabel(0)->frame().maxX(), 470);
  EXPECT_EQ(remove->valueLabel(0)->frame().minY(), 0);

  // No sliders with type 2 gives the three line choices, which split 600 points into three widths
  // of 200.
  auto lines = makePanel(0, 2, {0, 300, 375, 56});
  lines->updateControlsToFitSize({0, 300, 600, 56});
  const std::vector<CustomButton*> buttons = lines->choiceButtons();
  ASSERT_EQ(buttons.size(), 3u);
  for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->frame(), ui::Rect(i * 200.0, 0, 200, 56)) << i;
}

TEST_F(BrushSettingsPanelViewLayoutTest, ThreeSlidersStackInPortraitAndStandSideBySideInLandscape) {
  auto adjust = makePanel(3, 1, {0, 541, 375, 126});
  adjust->updateControlsToFitLandscapeSize({0, 300, 667, 42});
  // Each landscape slider is a third of 667 less 30, about 192.33 points. With 15-point gaps, the
  // leftover 667 − 577 = 90 is split three ways, so the first slider starts at 30 and each next
  // one 207.33 further on.
  const double s = 667.0 / 3 - 30;
  for (int i = 0; i < 3; ++i) {
    const ui::Rect slider = adjust->slider(i)->frame();
    EXPECT_NEAR(slider.minX(), (667 - 3 * s) / 3 + i * (s + 15), 1e-9) << i;
    EXPECT_EQ(slider.minY(), 0);
    EXPECT_NEAR(slider.size.width, s, 1e-9);
    EXPECT_NEAR(adjust->captionLabel(i)->frame().minX(), slider.minX(), 1e-9) << i;
    EXPECT_NEAR(adjust->valueLabel(i)->frame().maxX(), slider.maxX(), 1e-9) << i;
  }
  // In portrait each slider is 30 in and 375 − 60 = 315 wide, starts where the one above ends, and
  // has its caption at the same corner.
  adjust->updateControlsToFitPortraitSize({0, 541, 375, 126});
  double y = 0;
  for (int i = 0; i < 3; ++i) {
    const ui::Rect slider = adjust->slider(i)->frame();
    EXPECT_EQ(slider, ui::Rect(30, y, 315, slider.size.height)) << i;
    EXPECT_EQ(adjust->captionLabel(i)->frame().origin, ui::Point(30, y)) << i;
    y = slider.maxY();
  }
}

// The collapsed base height is 76 on phones whose screen is at least 1242 pixels high (this one:
// 667 points at scale 2) and 99 on smaller ones.
TEST_F(BrushSettingsPanelViewLayoutTest, TheExpandablePanelGrowsByTwiceItsExtraHeightAndShrinksBackByTwoThirds) {
  struct Case {
    platform::DeviceProfile device;
    double grown;
  };
  // The 375 × 667 phone at scale 2 is 1334 pixels high, so its base is 76 and it grows by 100. The
  // 320 × 568 phone is 1136 pixels high, with base 99 and growth 54.
  for (const Case& c : {Case{brushsettingstest::phone375(), 2 * (126 - 76)},
                        Case{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2), 2 * (126 - 99)}}) {
    const SysInfoTestApi::ScopedProfile device(c.device);
    auto adjust = makePanel(3, 1, {0, 541, 375, 126});
    CustomButton expand({0, 0, 20, 20}, "expanded_arrow_top", "expanded_arrow_top");
    // The first call opens the panel upwards, its top rising by the growth; the second call
    // restores the original frame at once.
    adjust->showHideExpandedPanel(&expand);
    EXPECT_TRUE(adjust->isPanelOpen());
    EXPECT_EQ(adjust->getView()->frame(), ui::Rect(0, 541 - c.grown, 375, 126 + c.grown)) << c.device.screenHeight;
    EXPECT_EQ(adjust->sliderContainerView()->frame().size.height, 126 + c.grown);
    adjust->showHideExpandedPanel(&expand);
    EXPECT_FALSE(adjust->isPanelOpen());
    EXPECT_EQ(adjust->getView()->frame(), ui::Rect(0, 541, 375, 126)) << c.device.screenHeight;
    advance(0.35);
  }
}

TEST_F(BrushSettingsPanelViewLayoutTest, TheLandscapeFormMovesTheSlidersBesideACaptionAndPortraitTakesThemBack) {
  root.setFrame({0, 0, 667, 375});
  auto adjust = makePanel(3, 1, {0, 249, 667, 126});
  // The landscape form lifts the slider container onto the root at x 310, centred in the 375-point
  // height at (375 − 226) / 2 = 74.5, while the panel's own view goes transparent.
  adjust->updateForLandOrientationWithSize({667, 375});
  ui::View* content = adjust->sliderContainerView();
  EXPECT_EQ(content->superview(), &root);
  EXPECT_EQ(content->frame(), ui::Rect(310, (375 - 226) / 2.0, 667, 226)) << "grown by 2 x (126 - 76)";
  EXPECT_EQ(adjust->getView()->alpha(), 0);
  EXPECT_TRUE(adjust->isPanelOpen());
  ui::Label* caption = nullptr;
  ui::View* separator = nullptr;
  // The caption is found as a label among the root's subviews, and the separator as the view 0.5
  // points wide.
  for (const auto& view : root.subviews()) {
    if (auto* label = dynamic_cast<ui::Label*>(view.get())) caption = label;
    if (view->frame().size.width == 0.5) separator = view.get();
  }
  ASSERT_TRUE(caption && separator);
  EXPECT_EQ(caption->text(), "Brush Settings");
  EXPECT_EQ(caption->frame().origin, ui::Point(57, 45));
  EXPECT_EQ(separator->frame(), ui::Rect(300, 0, 0.5, 375));

  adjust->onApplyCancelBntPressed(nullptr);
  EXPECT_EQ(delegate.applyCancelPresses, 1);
  for (const auto& view : root.subviews()) EXPECT_FALSE(dynamic_cast<ui::Label*>(view.get()));

  // Portrait returns the container to the panel's view and places the panel against the bottom of
  // the 667-point height, visible again.
  adjust->updateForPortOrientationWithSize({375, 667});
  EXPECT_EQ(content->superview(), adjust->getView());
  EXPECT_EQ(content->frame().origin, ui::Point(0, 42)) << "42 on a phone of 1242 pixels or more, else 55";
  EXPECT_EQ(adjust->getView()->alpha(), 1);
  EXPECT_EQ(adjust->getView()->frame().minY(), 667 - adjust->getView()->frame().size.height);
}

TEST_F(BrushSettingsPanelViewLayoutTest, RangeSettersReachOnlyTheSlidersThePanelHas) {
  auto adjust = makePanel(3, 1, {0, 541, 375, 126});
  // A 60-point allowed maximum on the size caps the dragged 75 at 60 in the report.
  adjust->setMaxAllowedValue(60, kBrushParameterSize);
  moveBrushSlider(*adjust->slider(0), 75);
  EXPECT_EQ(delegate.values.back(), std::pair(60.f, 0));
  EXPECT_EQ(adjust->radiusMaxAllowedValue(), 60);
  // A hardness maximum of 0.8 sets both the hardness slider's maximum and featherMaxAllowedValue.
  adjust->setMaxValue(0.8f, kBrushParameterHardness);
  adjust->setMinValue(10, kBrushParameterSize);
  EXPECT_FLOAT_EQ(adjust->slider(1)->slider()->maximumValue(), 0.8);
  EXPECT_EQ(adjust->featherMaxAllowedValue(), 0.8f);
  EXPECT_FLOAT_EQ(adjust->slider(0)->slider()->minimumValue(), 10);

  auto remove = makePanel(1, 0, {0, 300, 375, 42});
  // The one-slider panel has no hardness or opacity slider, so these setters must simply not fail;
  // the size value still reaches its label.
  remove->setMaxValue(0.5f, kBrushParameterHardness);
  remove->setMinValue(0.1f, kBrushParameterOpacity);
  remove->setCurrentValue(0.3f, kBrushParameterHardness);
  remove->setCurrentValue(33, kBrushParameterSize);
  EXPECT_EQ(remove->valueLabel(0)->text(), " 33 px");
  EXPECT_EQ(remove->slider(1), nullptr);
}

}  // namespace
