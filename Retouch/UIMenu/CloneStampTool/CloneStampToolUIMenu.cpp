// The clone stamp's menu bridge: what the engine's clone tool holds of its screen-side menu.
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolUIMenu.h"

CloneStampToolUIMenu::CloneStampToolUIMenu()
    : MenuBridge(MenuRegistration{CloneStampToolMenu::KMenuId, KBottomMenuType, KTitle, KMenuIdOnRemoval, true}) {}

std::function<void(CloneStampToolMenu&)> CloneStampToolUIMenu::buildMenu() {
  return [](CloneStampToolMenu& menu) { menu.createCloneStampMenu(); };
}
