// The clone stamp's menu bridge: what the engine's clone tool holds of its screen-side menu.
#pragma once

#include <functional>

#include "Retouch/UIMenu/CloneStampTool/CloneStampToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridge.h"

// Made by the program's menu factory for menu 4. Its menu loads the stored brush values and
// selects the clone brush, then registers with the root menu as menu 4 under "Clone Stamp"; when the
// bridge goes, the menu saves its values and is unregistered (menu 1) before it is released. The
// bridge handles no action of its own; touches and redraws keep the defaults.
class CloneStampToolUIMenu : public MenuBridge<CloneStampToolMenu> {
 public:
  static constexpr int KMenuIdOnRemoval = 1;
  static constexpr int KBottomMenuType = 2;
  static constexpr const char* KTitle = "Clone Stamp";

  CloneStampToolUIMenu();

 protected:
  std::function<void(CloneStampToolMenu&)> buildMenu() override;
};
