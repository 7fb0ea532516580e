// The removal tool's menu bridge: what the engine holds of the removal menu.
#pragma once

#include <functional>

#include "Retouch/UIMenu/RemovalTool/RemovalToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridge.h"

// Made by the menu factory with the engine's removal tool (menu 3). Owns the removal menu,
// registers it with the root menu as menu 3 under "Remove" with bottom menu type 2, and when it
// goes has the menu write its radii, unregisters it and releases it. It handles no action of its
// own and never asks for a redraw.
class RemovalToolUIMenu : public MenuBridge<RemovalToolMenu> {
 public:
  RemovalToolUIMenu();
  bool takeRedrawRequest(double time) override;

 protected:
  std::function<void(RemovalToolMenu&)> buildMenu() override;
};
