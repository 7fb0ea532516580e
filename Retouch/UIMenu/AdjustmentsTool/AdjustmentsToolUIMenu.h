// The adjustments tool's menu bridge: what the engine's adjust tool would hold of its screen-side menu.
#pragma once

#include <functional>

#include "Retouch/UIMenu/AdjustmentsTool/AdjustmentsToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridge.h"

// Made by the program's menu factory for menu 14. Its tool must have handed over its interface,
// and it must be an adjust tool: anything else is a fault of our own wiring and stops the program
// when the menu is bound. The menu registers as menu 8 without a bottom bar or title, and is
// unregistered (menu 8) before it is released. No action of its own; touches and redraws keep the
// defaults.
class AdjustmentsToolUIMenu : public MenuBridge<AdjustmentsToolMenu> {
 public:
  static constexpr int KBottomMenuType = 0;

  AdjustmentsToolUIMenu();

  // Whether every filter's main parameter is at its default; true without filters.
  bool isAtDefaults() override;

 protected:
  std::function<void(AdjustmentsToolMenu&)> buildMenu() override;
};
