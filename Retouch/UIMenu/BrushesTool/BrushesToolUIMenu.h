// The brushes tool's menu bridge: what the engine's painting brush tool holds of its menu.
#pragma once

#include <functional>

#include "Retouch/UIMenu/BrushesTool/BrushesToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridge.h"

// Made by the program's menu factory for menu 15. Its tool hands over its menu interface before
// createMenu, which binds the menu to the tool and its brush list and registers it with the root
// menu as the root menu's tool 9, bottom type 0, without a title; when the bridge goes the menu is
// unregistered (menu 1) and released without saving anything. The bridge handles no action of its
// own; touches and redraws keep the defaults.
class BrushesToolUIMenu : public MenuBridge<BrushesToolMenu> {
 public:
  static constexpr int KMenuIdOnRemoval = 1;
  static constexpr int KBottomMenuType = 0;
  static constexpr const char* KTitle = "";

  BrushesToolUIMenu();

 protected:
  // A bridge bound to no tool, or to a tool that is not a brushes tool, stops the program here
  // (the assertion names "tool"), before anything asks the tool for its list.
  std::function<void(BrushesToolMenu&)> buildMenu() override;
};
