// The red-eye tool's menu bridge.
#pragma once

#include <functional>

#include "Retouch/UIMenu/RedEyeTool/RedEyeToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridge.h"

// Made by the program's menu factory for menu 17. Its menu sets the finger-move hint to automatic,
// then registers as menu 17 under "Red Eye"; when the bridge goes, it unregisters as menu 1. The
// bridge handles no action of its own; touches and redraws keep the defaults.
class RedEyeToolUIMenu : public MenuBridge<RedEyeToolMenu> {
 public:
  static constexpr int KMenuIdOnRemoval = 1;
  static constexpr int KBottomMenuType = 2;
  static constexpr const char* KTitle = "Red Eye";

  RedEyeToolUIMenu();

 protected:
  std::function<void(RedEyeToolMenu&)> buildMenu() override;
};
