// The removal menu's lifetimes under tool switches: each switch destroys the menu with its panel
// while Go shows and the settings were asked for, and the notifications the menus observe come
// after each; run under the address sanitizer, nothing freed may be reached.
#include <gtest/gtest.h>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "RemovalToolTestFixture.h"
#include "platform/NotificationCenter.h"

namespace removal_tool_test {
namespace {

TEST_F(RemovalToolEngineTest, TwentySwitchesWithGoShownAndTheSettingsAskedForLeaveNothingBehind) {
  openPhotoWithObject();
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const int mode = round % 3;
    choose(mode);
    ASSERT_NE(menu(), nullptr);
    if (mode == RemovalToolMenu::KModeObjects) {
      strokeOverObject();
      settle();
      EXPECT_NE(goButton(), nullptr);
    }
    tap(*button(RemovalToolMenu::KTagSettings));
    rootMenu.mainMenuBtnPressedWithType(EditingRootMenu::KToolCloneStamp, 0, false, ui::Rect());
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(menu(), nullptr);
    center.post("MainMenuBtnPressedNotification");
    center.post("StampMirroringModeChanged");
    EXPECT_EQ(rootMenu.getParentView()->viewWithTag(CustomWorkMenu::KGoButtonTag), nullptr);
  }
}

}  // namespace
}  // namespace removal_tool_test
