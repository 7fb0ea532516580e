// The red-eye tool's menu bridge.
#include "Retouch/UIMenu/RedEyeTool/RedEyeToolUIMenu.h"

RedEyeToolUIMenu::RedEyeToolUIMenu()
    : MenuBridge(MenuRegistration{RedEyeToolMenu::KMenuId, KBottomMenuType, KTitle, KMenuIdOnRemoval, false}) {}

std::function<void(RedEyeToolMenu&)> RedEyeToolUIMenu::buildMenu() {
  // The menu's only build step is createRedEyeMenu, which sets the finger-move hint to automatic.
  return [](RedEyeToolMenu& menu) { menu.createRedEyeMenu(); };
}
