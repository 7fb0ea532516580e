// The menu bridge over its menu's class.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "Retouch/UIMenu/UIToolsMenu/MenuBridgeFrame.h"

// Makes a Menu (a CustomMenu made with its plain constructor) with the bridge. A concrete bridge
// passes its registration and, when its menu builds itself, overrides buildMenu.
template <class Menu>
class MenuBridge : public MenuBridgeFrame {
 protected:
  explicit MenuBridge(MenuRegistration registration)
      : MenuBridgeFrame(std::make_shared<Menu>(), std::move(registration)) {}

  // How the menu builds itself, say [](RemovalToolMenu& menu) { menu.createRemovalMenu(); }; data
  // from the tool is captured by value. Empty: nothing to build.
  virtual std::function<void(Menu&)> buildMenu() { return {}; }

 private:
  MenuBuilder menuBuilder() final {
    std::function<void(Menu&)> build = buildMenu();
    if (!build) return {};
    return [build = std::move(build)](CustomMenu& menu) { build(static_cast<Menu&>(menu)); };
  }
};
