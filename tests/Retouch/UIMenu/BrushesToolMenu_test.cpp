// The brushes menu against its tool double over the real editing screen: brush types and their
// strength, the brush settings reaching the tool, the mask, apply and cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/BrushesTool/CustomBrushesWorkMenuiPad.h"
#include "platform/ui/Slider.h"
#include "tests/Retouch/UIMenu/BrushesToolTestFixture.h"

namespace brushes_test {
namespace {

using BrushesLines = std::vector<std::string>;

class BrushesToolMenuTest : public BrushesToolScreenTest {
 protected:
  // Brush type values index the tool's filter list directly. The strength is the main parameter of
  // the entry at that index.
  float strength(int brushType) const {
    return tool->brushes.filters[static_cast<size_t>(brushType)].mainParameter().value;
  }
};

TEST_F(BrushesToolMenuTest, AChosenBrushTypeGetsTheDefaultStrengthAndBrushAndEraserKeepIt) {
  showPanel();
  press(CustomBrushesWorkMenuiPad::KBrushTypeButtonTag);
  ui::View* typePanel = recorder.getParentView()->viewWithTag(CustomBrushesWorkMenuiPad::KBrushTypeContainerTag);
  ASSERT_NE(typePanel, nullptr);
  // The type panel's second row.
  ASSERT_FALSE(typePanel->subviews().empty());
  ui::View* typeRows = typePanel->subviews().front().get();
  auto* darkenRow = dynamic_cast<ui::Control*>(typeRows->viewWithTag(BrushesToolMenu::KBrushDarken));
  ASSERT_NE(darkenRow, nullptr);
  tap(*darkenRow);
  // Tapping a type row switches to brush mode (1) and reports the type's index (Darken is 1).
  EXPECT_EQ(takeBrushesCalls(), (BrushesLines{"setMaskMode 1", "onFilterChanged 1"}));
  // The others keep the double's starting strength, so only the chosen type takes its list
  // default.
  EXPECT_FLOAT_EQ(strength(BrushesToolMenu::KBrushDarken), 0.8f) << "parameter \"1\" of the list's second entry";
  EXPECT_FLOAT_EQ(strength(BrushesToolMenu::KBrushLighten), MDBrushPhotoEditorToolDouble::KStartStrength);
  EXPECT_FLOAT_EQ(strength(BrushesToolMenu::KBrushSmooth), MDBrushPhotoEditorToolDouble::KStartStrength);
  EXPECT_EQ(menu->paramId(), BrushesToolMenu::KBrushDarken);

  // The strength is set by hand so the check below shows that switching brush and eraser resends
  // the type but leaves its strength alone.
  tool->brushes.filters[1].mainParameter().value = 0.3f;
  press(BrushesToolMenu::KEraserButtonTag);
  press(BrushesToolMenu::KBrushButtonTag);
  EXPECT_EQ(takeBrushesCalls(),
            (BrushesLines{"setMaskMode 3", "onFilterChanged 1", "setMaskMode 1", "onFilterChanged 1"}));
  EXPECT_FLOAT_EQ(strength(BrushesToolMenu::KBrushDarken), 0.3f) << "brush and eraser keep the type's strength";
  // The first hint comes from the earlier type tap.
  EXPECT_EQ(takeRootCalls(), (BrushesLines{"showQuickHintWithText:brush mode", "showQuickHintWithText:eraser",
                                           "showQuickHintWithText:brush"}));

  // Restoring the defaults resends brush mode and the current type, and puts Darken back to its
  // list default.
  menu->setDefaultToolParameters();
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(takeBrushesCalls(), (BrushesLines{"setMaskMode 1", "onFilterChanged 1"}));
  EXPECT_FLOAT_EQ(strength(BrushesToolMenu::KBrushDarken), 0.8f);
}

TEST_F(BrushesToolMenuTest, ABrushTypeTheListDoesNotHoldStillReachesTheTool) {
  showPanel();
  // Shrinking the list to one entry leaves Smooth (2) with no entry. The tool still gets the type
  // number, and the list is not grown.
  tool->brushes.filters.resize(1);
  ui::Control smooth;
  smooth.setTag(BrushesToolMenu::KBrushSmooth);
  menu->onFiltersListButtonPressed(smooth);
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(takeBrushesCalls(), (BrushesLines{"setMaskMode 1", "onFilterChanged 2"}));
  EXPECT_EQ(tool->brushes.filters.size(), 1u) << "no entry is made for it";
}

// 50 on the radius slider becomes 25 on kRemovalPhone1 and 50 on kRemovalTablet. The divisor is
// therefore 2 and 1.
struct BrushesScaleCase {
  removal_tool_test::RemovalToolDevice device;
  float toolRadius;
};

class BrushesToolSettingsTest : public BrushesToolScreenTest, public ::testing::WithParamInterface<BrushesScaleCase> {
 protected:
  // The base fixture takes the device in its constructor, so the parameter is read there rather
  // than in SetUp.
  BrushesToolSettingsTest() : BrushesToolScreenTest(GetParam().device) {}
};

TEST_P(BrushesToolSettingsTest, TheSlidersReachTheToolAndTheSettingsShowWhatTheyHold) {
  showPanel();
  EXPECT_FLOAT_EQ(tool->parameters[0], GetParam().toolRadius) << "a new panel starts at 50 on the slider";
  EXPECT_FLOAT_EQ(tool->parameters[1], 0.15f);
  EXPECT_FLOAT_EQ(tool->parameters[2], 0.75f);

  press(BrushesToolMenu::KSettingsButtonTag);
  // The settings show the radius in slider units, 50, not the tool's 25 on the first phone.
  EXPECT_EQ(takeRootCalls(), (BrushesLines{"showBrushSettingsPanelWithParameters:3,1,Brush Settings,1",
                                           "setCurrentBrushSettingsValues:50,0.15,0.75"}));
  // Zeroing the radius shows that the slider call below writes it again rather than leaving the
  // old value.
  tool->parameters[0] = 0;
  menu->setBrushSliderValue(50, BrushesToolMenu::KRadiusParameter);
  menu->setBrushSliderValue(0.4f, BrushesToolMenu::KFeatherParameter);
  menu->setBrushSliderValue(0.6f, BrushesToolMenu::KFlowParameter);
  // Tag 3 is no known slider. The three known sliders each send one onBrushParametersChanged, and
  // tag 3 sends nothing.
  menu->setBrushSliderValue(0.9f, 3);
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_FLOAT_EQ(tool->parameters[0], GetParam().toolRadius) << "the radius divided by the scale divisor";
  EXPECT_FLOAT_EQ(tool->parameters[1], 0.4f);
  EXPECT_FLOAT_EQ(tool->parameters[2], 0.6f);
  EXPECT_EQ(takeBrushesCalls(), BrushesLines(3, "onBrushParametersChanged ''")) << "an unknown slider changes nothing";

  menu->setBrushSliderValue(70, BrushesToolMenu::KRadiusParameter);
  // The recorder reports whether the settings popup is open. Closed, a press reopens it with the
  // latest values, 70 for the radius.
  recorder.iPadSettingsVisible = false;
  press(BrushesToolMenu::KSettingsButtonTag);
  EXPECT_EQ(takeRootCalls().back(), "setCurrentBrushSettingsValues:70,0.4,0.6");
  recorder.iPadSettingsVisible = true;
  press(BrushesToolMenu::KSettingsButtonTag);
  EXPECT_EQ(takeRootCalls(), BrushesLines{"hideiPadBrushSettingsPanel"}) << "an open popup only closes";
}

INSTANTIATE_TEST_SUITE_P(Scales, BrushesToolSettingsTest,
                         ::testing::Values(BrushesScaleCase{removal_tool_test::kRemovalPhone1, 25},
                                           BrushesScaleCase{removal_tool_test::kRemovalTablet, 50}),
                         [](const auto& info) { return std::string(info.param.device.name); });

TEST_F(BrushesToolMenuTest, ShowMaskTogglesTheMaskAndBrushOrEraserLeaveIt) {
  showPanel();
  press(BrushesToolMenu::KShowMaskButtonTag);
  EXPECT_EQ(button(BrushesToolMenu::KShowMaskButtonTag)->getCurrentState(), CustomButton::kStateActive);
  press(BrushesToolMenu::KEraserButtonTag);
  EXPECT_EQ(button(BrushesToolMenu::KShowMaskButtonTag)->getCurrentState(), CustomButton::kStateActive)
      << "choosing the eraser resets every other button but Show Mask";
  EXPECT_EQ(button(BrushesToolMenu::KBrushButtonTag)->getCurrentState(), CustomButton::kStateNormal);
  press(BrushesToolMenu::KShowMaskButtonTag);
  EXPECT_EQ(button(BrushesToolMenu::KShowMaskButtonTag)->getCurrentState(), CustomButton::kStateNormal);
  EXPECT_EQ(button(BrushesToolMenu::KEraserButtonTag)->getCurrentState(), CustomButton::kStateActive);
  // Show Mask sends action 185 with 1 and then 0. The eraser between them sends eraser mode (3)
  // with the current type 0.
  EXPECT_EQ(takeBrushesCalls(), (BrushesLines{"doAction 185 1 0", "setMaskMode 3", "onFilterChanged 0",
                                              "doAction 185 0 0"}));
  EXPECT_EQ(takeRootCalls(), (BrushesLines{"showQuickHintWithText:show mask: ON", "showQuickHintWithText:eraser",
                                           "showQuickHintWithText:show mask: OFF"}));
}

TEST_F(BrushesToolMenuTest, ApplyCancelAndTheDownArrowHideTheMaskAndEndOnTheNeutralTool) {
  struct Case {
    int tag;
    BrushesLines toolCalls;
    BrushesLines rootCalls;
  };
  // Apply and Cancel hide the mask first, then send 9 or 10, then 15 with 16. The back arrow sends
  // 15 with 16 first and then hides and applies, reporting an apply to the root.
  const Case cases[] = {
      {BrushesToolMenu::KApplyButtonTag,
       {"doAction 185 0 0", "doAction 9 0 0", "doAction 15 16 0"},
       {"onApplyButtonPressed"}},
      {BrushesToolMenu::KCancelButtonTag,
       {"doAction 185 0 0", "doAction 10 0 0", "doAction 15 16 0"},
       {"onCancelButtonPressed"}},
      {BrushesToolMenu::KBackButtonTag,
       {"doAction 15 16 0", "doAction 185 0 0", "doAction 9 0 0"},
       {"onApplyButtonPressed"}},
  };
  showPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    ui::Control control;
    control.setTag(c.tag);
    // The back arrow is pressed on the real row. Apply and Cancel go through the handler with a
    // bare control carrying only the tag.
    if (c.tag == BrushesToolMenu::KBackButtonTag)
      press(c.tag);
    else
      menu->onApplyCancelPanelButtonPressed(control);
    EXPECT_TRUE(pumpUntilIdle());
    // The calls are taken after each case, so each case is compared only with its own.
    EXPECT_EQ(takeBrushesCalls(), c.toolCalls);
    EXPECT_EQ(takeRootCalls(), c.rootCalls);
  }
}

TEST_F(BrushesToolMenuTest, OnlyTheBrushAndTheEraserPassTheirSizeOn) {
  showPanel();
  // Only the brush and the eraser forward their size as action 17. Edit tools 66 and 16 send
  // nothing.
  for (const int editTool : {BrushesToolMenu::KEditToolBrush, BrushesToolMenu::KEditToolEraser, 66, 16})
    menu->handleOnEditToolChanged(editTool, 30);
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(takeBrushesCalls(), (BrushesLines{"doAction 17 30 0", "doAction 17 30 0"}));
}

TEST_F(BrushesToolMenuTest, TheControlsNoScreenMakesActAsTheRowAndTheSliders) {
  showPanel();
  ui::Control eraser;
  // Tag 1 on the instrument handler picks the eraser, and tag 2 below opens the settings.
  eraser.setTag(1);
  menu->onBrushInstrumetBtnPressed(eraser);
  EXPECT_EQ(menu->activeTool(), BrushesToolMenu::KEditToolEraser);
  // The check holds for the eraser as well as the brush.
  EXPECT_TRUE(menu->checkIfCurrentActiveToolBrush());
  ui::Slider strengthSlider;
  strengthSlider.setTag(BrushesToolMenu::KBrushSmooth);
  strengthSlider.setValue(0.6);
  // With the eraser still active, the strength slider sends eraser mode and its own tag, Smooth
  // (2), as the type, and stores 0.6 as that type's strength.
  menu->onSliderChange(strengthSlider);
  ui::Slider radius;
  radius.setTag(BrushesToolMenu::KRadiusParameter);
  radius.setMaximumValue(100);
  radius.setValue(80);
  // A radius of 80 out of a maximum of 100 reaches the tool as 80 on this fixture's device.
  menu->onBrushSettingChanged(radius);
  ui::Control settings;
  settings.setTag(2);
  menu->onBrushInstrumetBtnPressed(settings);
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(takeBrushesCalls(), (BrushesLines{"setMaskMode 3", "onFilterChanged 0", "setMaskMode 3",
                                              "onFilterChanged 2", "onBrushParametersChanged ''"}));
  EXPECT_FLOAT_EQ(strength(BrushesToolMenu::KBrushSmooth), 0.6f);
  EXPECT_FLOAT_EQ(tool->parameters[0], 80);
  EXPECT_EQ(takeRootCalls(), (BrushesLines{"showQuickHintWithText:eraser",
                                           "showBrushSettingsPanelWithParameters:3,1,Brush Settings,1",
                                           "setCurrentBrushSettingsValues:80,0.15,0.75"}));
}

TEST_F(BrushesToolMenuTest, ATapOrAStrokeClosesTheSettingsPopupAndTheTypePanel) {
  showPanel();
  auto* pad = dynamic_cast<CustomBrushesWorkMenuiPad*>(menu->workPanel());
  ASSERT_NE(pad, nullptr);
  for (const bool stroke : {false, true}) {
    SCOPED_TRACE(stroke ? "stroke" : "tap");
    // Each round rebuilds the extra items and marks the popup open, so the tap and the stroke
    // start from the same state.
    pad->addAdditionalUIItems();
    recorder.iPadSettingsVisible = true;
    if (stroke)
      menu->handleStartDrawAction();
    else
      menu->handleTapAction();
    // The type panel's removal is checked only after pending animations have run out.
    finishAnimations();
    EXPECT_EQ(pad->brushTypeContainer(), nullptr);
    EXPECT_EQ(takeRootCalls(), BrushesLines{"hideiPadBrushSettingsPanel"});
    // Closing the popup and the type panel must not leave the row disabled.
    EXPECT_TRUE(panelView->isUserInteractionEnabled()) << "the row stays live";
  }
}

}  // namespace
}  // namespace brushes_test
