// The crop menu's row buttons as a forwarding panel would report them, and its settings closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Retouch/UIMenu/CropLiquifyRedEyeTestSupport.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"

namespace crop_liquify_red_eye_test {
namespace {

// The proportions button (tag 109) starts active. Pressing move clears it, and pressing
// proportions again leaves it normal too, because the crop menu never sets the pressed button's
// own state.
TEST(CropToolMenu, ARowButtonClearsTheOthersAndKeepsItsOwnState) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::phone());
  SmallToolRootMenu root({320, 568});
  CropToolMenu menu;
  ui::View* panel = root.showWorkView(menu);
  CustomButton* proportions = smallToolButton(*panel, 109);
  CustomButton* move = smallToolButton(*panel, 104);
  ASSERT_NE(proportions, nullptr);
  ASSERT_NE(move, nullptr);
  ASSERT_EQ(proportions->getCurrentState(), CustomButton::kStateActive);
  menu.onWorkPanelButtonPressed(*move);
  EXPECT_EQ(proportions->getCurrentState(), CustomButton::kStateNormal);
  EXPECT_EQ(move->getCurrentState(), CustomButton::kStateNormal) << "the crop menu marks nothing itself";
  menu.onWorkPanelButtonPressed(*proportions);
  EXPECT_EQ(proportions->getCurrentState(), CustomButton::kStateNormal);
}

TEST(CropToolMenu, ClosesTheTabletsPopupWhenOpenElseTheBrushSettings) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::tablet());
  SmallToolRootMenu root({1024, 600});
  CropToolMenu menu;
  // Drops the calls recorded while the root menu was set up, so only the next call is compared.
  root.takeCalls();
  // With no settings popup shown, the menu passes the call on to the root menu's own
  // hideSettingsPanelIfVisible.
  menu.hideSettingsPanelIfVisible();
  EXPECT_EQ(root.takeCalls(), std::vector<std::string>{"hideSettingsPanelIfVisible"});
  root.setSettingsPanelVisible(true);
  // Once the root reports the popup visible, the menu closes it with hideiPadBrushSettingsPanel
  // instead.
  menu.hideSettingsPanelIfVisible();
  EXPECT_EQ(root.takeCalls(), std::vector<std::string>{"hideiPadBrushSettingsPanel"});
}

}  // namespace
}  // namespace crop_liquify_red_eye_test
