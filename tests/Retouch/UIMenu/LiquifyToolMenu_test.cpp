// The liquify menu's row buttons as a forwarding panel would report them: the liquify types told to
// the tool, the brush settings with the radius, and the tablet's settings popup closed first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Retouch/UIMenu/LiquifyTool/LiquifyToolUIMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "tests/Retouch/UIMenu/CropLiquifyRedEyeTestSupport.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"

namespace crop_liquify_red_eye_test {
namespace {

using LiquifyLines = std::vector<std::string>;

// Builds the liquify menu through the factory's bridge for KMenuLiquify, with the recording tool
// as its interface. The menu used is the one the bridge registered with the root menu, and its
// work view is shown in the parent before each test.
class LiquifyToolMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bridge->setToolMenuInterface(&tool);
    bridge->createMenu();
    // createMenu registers the menu through setCurrentToolMenu, which the root keeps in
    // registeredMenu. The cast is null if what was registered is not a LiquifyToolMenu.
    menu = dynamic_cast<LiquifyToolMenu*>(root.registeredMenu);
    ASSERT_NE(menu, nullptr);
    panel = root.showWorkView(*menu);
    // Discards the calls made while creating and showing the menu, so each test compares only its
    // own.
    root.takeCalls();
  }

  // What a panel forwarding its presses tells the menu.
  void press(int tag) {
    CustomButton* button = smallToolButton(*panel, tag);
    ASSERT_NE(button, nullptr) << tag;
    menu->onWorkPanelButtonPressed(*button);
  }
  uint16_t state(int tag) { return smallToolButton(*panel, tag)->getCurrentState(); }

  // Members are built in declaration order, so the tablet profile and the root menu exist before
  // the bridge is made, and they are destroyed after it.
  SysInfoTestApi::ScopedProfile device{workpaneltest::tablet()};
  SmallToolRootMenu root{{1024, 600}};
  LiquifyRecordingTool tool;
  std::unique_ptr<PhotoEditorToolMenu> bridge{getMenuFactory()->create(KMenuLiquify)};
  LiquifyToolMenu* menu = nullptr;
  ui::View* panel = nullptr;
};

TEST_F(LiquifyToolMenuTest, SettingsOpenTheBrushSettingsWithTheRadiusAndLeaveTheButtonAlone) {
  press(LiquifyToolMenu::KSettingsButtonTag);
  EXPECT_EQ(root.takeCalls(), (LiquifyLines{"showBrushSettingsPanelWithParameters:1,0,Brush Settings,1",
                                            "setCurrentBrushSettingsValues:30"}))
      << "30 after the panel is built";
  EXPECT_EQ(state(LiquifyToolMenu::KBrushButtonTag), CustomButton::kStateNormal) << "the other buttons are cleared";
  EXPECT_EQ(state(LiquifyToolMenu::KSettingsButtonTag), CustomButton::kStateNormal);
  EXPECT_TRUE(tool.types.empty());

  // Sets the radius the next opening reports; only the 25 is checked afterwards.
  menu->setBrushSliderValue(25, 2);
  root.takeCalls();
  press(LiquifyToolMenu::KSettingsButtonTag);
  EXPECT_EQ(root.takeCalls().back(), "setCurrentBrushSettingsValues:25") << "the radius is kept between openings";

  // Another work view is built and shown, and after that the reported radius is 30 again.
  root.showWorkView(*menu);
  root.takeCalls();
  press(LiquifyToolMenu::KSettingsButtonTag);
  EXPECT_EQ(root.takeCalls().back(), "setCurrentBrushSettingsValues:30") << "a new panel starts at 30 again";

  root.setSettingsPanelVisible(true);
  press(LiquifyToolMenu::KSettingsButtonTag);
  EXPECT_EQ(root.takeCalls(), LiquifyLines{"hideiPadBrushSettingsPanel"}) << "an open popup is closed instead";
}

TEST_F(LiquifyToolMenuTest, BrushAndEraserTellTheToolTheirTypeAndBecomeActive) {
  struct Case {
    int tag;
    int type;
  };
  // Eraser is pressed first and brush last, so the loop leaves brush active; activeTool is checked
  // against that afterwards. The tool is told type 5 for eraser and 0 for brush.
  for (const Case& c : {Case{LiquifyToolMenu::KEraserButtonTag, 5}, Case{LiquifyToolMenu::KBrushButtonTag, 0}}) {
    SCOPED_TRACE(c.tag);
    tool.types.clear();
    press(c.tag);
    EXPECT_EQ(tool.types, std::vector<int>{c.type});
    for (const int tag : {LiquifyToolMenu::KBrushButtonTag, LiquifyToolMenu::KEraserButtonTag})
      EXPECT_EQ(state(tag), tag == c.tag ? CustomButton::kStateActive : CustomButton::kStateNormal) << tag;
  }
  EXPECT_EQ(menu->activeTool(), LiquifyToolMenu::KEditToolBrush);
  EXPECT_TRUE(root.takeCalls().empty()) << "no popup to close";

  root.setSettingsPanelVisible(true);
  press(LiquifyToolMenu::KEraserButtonTag);
  EXPECT_EQ(root.takeCalls(), LiquifyLines{"hideiPadBrushSettingsPanel"});
}

TEST_F(LiquifyToolMenuTest, TheTypeButtonsNoRowCarriesTellTheirTypes) {
  // The type buttons are not part of the row the panel builds, so each tag is added to the pad
  // container, pressed and expected to become active. The tool's log must then read 1, 2, 3, 4,
  // one entry per tag in increasing order.
  auto& row = *panel->viewWithTag(CustomWorkMenu::KPadButtonContainerTag);
  for (int tag = LiquifyToolMenu::KFirstTypeButtonTag; tag <= LiquifyToolMenu::KLastTypeButtonTag; ++tag) {
    auto* button = static_cast<CustomButton*>(row.addSubview(std::make_unique<CustomButton>(
        ui::Rect{0, 0, 10, 10}, "", "brush_normal", "brush_active")));
    button->setTag(tag);
    menu->onWorkPanelButtonPressed(*button);
    EXPECT_EQ(button->getCurrentState(), CustomButton::kStateActive);
  }
  EXPECT_EQ(tool.types, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LiquifyToolMenuTest, WithoutAToolInterfaceTheTypeReachesNoOne) {
  // With the interface cleared, the eraser still becomes active, but the recording tool hears
  // nothing.
  bridge->setToolMenuInterface(nullptr);
  press(LiquifyToolMenu::KEraserButtonTag);
  EXPECT_EQ(state(LiquifyToolMenu::KEraserButtonTag), CustomButton::kStateActive);
  EXPECT_TRUE(tool.types.empty());
}

TEST_F(LiquifyToolMenuTest, TheBasePanelsOwnButtonActionForwardsNothing) {
  // sendActionsForControlEvents fires the buttons' own touch-up action rather than
  // onWorkPanelButtonPressed. Neither the root nor the tool sees a call, so presses reach the menu
  // only when a panel forwards them.
  smallToolButton(*panel, LiquifyToolMenu::KSettingsButtonTag)->sendActionsForControlEvents(
      ui::kControlEventTouchUpInside);
  smallToolButton(*panel, LiquifyToolMenu::KEraserButtonTag)->sendActionsForControlEvents(
      ui::kControlEventTouchUpInside);
  EXPECT_TRUE(root.takeCalls().empty());
  EXPECT_TRUE(tool.types.empty());
}

TEST_F(LiquifyToolMenuTest, AStrokeClosesTheTabletsSettingsPopup) {
  // Starting a stroke with no popup shown sends nothing to the root; once one is shown, the stroke
  // closes it.
  menu->handleStartDrawAction();
  EXPECT_TRUE(root.takeCalls().empty());
  root.setSettingsPanelVisible(true);
  menu->handleStartDrawAction();
  EXPECT_EQ(root.takeCalls(), LiquifyLines{"hideiPadBrushSettingsPanel"});
}

}  // namespace
}  // namespace crop_liquify_red_eye_test
