// The red-eye menu's row buttons as a forwarding panel would report them.
#include <gtest/gtest.h>

#include "tests/Retouch/UIMenu/CropLiquifyRedEyeTestSupport.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"

namespace crop_liquify_red_eye_test {
namespace {

// Mark eye and automatic mode are exclusive on the row, and only automatic sets an edit tool;
// activeTool() stays 0 while mark eye is chosen.
TEST(RedEyeToolMenu, AutomaticModeAndMarkEyeTakeTurnsBeingActive) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::phone());
  SmallToolRootMenu root({320, 568});
  RedEyeToolMenu menu;
  ui::View* panel = root.showWorkView(menu);
  CustomButton* automatic = smallToolButton(*panel, RedEyeToolMenu::KAutomaticModeButtonTag);
  CustomButton* markEye = smallToolButton(*panel, RedEyeToolMenu::KMarkEyeButtonTag);
  ASSERT_NE(automatic, nullptr);
  ASSERT_NE(markEye, nullptr);

  menu.onWorkPanelButtonPressed(*markEye);
  EXPECT_EQ(markEye->getCurrentState(), CustomButton::kStateActive);
  EXPECT_EQ(menu.activeTool(), 0) << "Mark eye chooses no edit tool of its own";
  menu.onWorkPanelButtonPressed(*automatic);
  EXPECT_EQ(automatic->getCurrentState(), CustomButton::kStateActive);
  EXPECT_EQ(markEye->getCurrentState(), CustomButton::kStateNormal);
  EXPECT_EQ(menu.activeTool(), RedEyeToolMenu::KEditToolAutomatic);

  // A button of another tag only clears the others.
  markEye->setTag(300);
  // With tag 300 the button matches neither known tag, so the press leaves both buttons normal and
  // activates nothing.
  menu.onWorkPanelButtonPressed(*markEye);
  EXPECT_EQ(automatic->getCurrentState(), CustomButton::kStateNormal);
  EXPECT_EQ(markEye->getCurrentState(), CustomButton::kStateNormal);
}

}  // namespace
}  // namespace crop_liquify_red_eye_test
