// The frame every menu bridge with a menu shares: the menu's making, registration and removal.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "OpenGL/Tools/PhotoEditorToolMenuCommon.h"

class CustomMenu;

// What a bridge tells the root menu about its menu.
struct MenuRegistration {
  // Registered with the menu once it is built.
  int menuId = 0;
  std::uint16_t bottomMenuType = 0;
  std::string title;
  // Sent with the null menu when the bridge goes.
  int menuIdOnRemoval = 0;
  // Whether the menu writes its values to the user defaults before it goes.
  bool savesValuesOnRemoval = false;
};

// A bridge that owns a tool menu. The menu is made with the bridge, given the bridge as its back
// link, built and registered with the root menu by createMenu, and unregistered and released when
// the bridge goes. Building, registering, saving and unregistering run on the main thread in order
// (MenuBridgeSteps): on a job thread they are queued, and the steps share the menu with the bridge,
// so it lives until the last has run. Concrete bridges derive from MenuBridge<Menu>, which makes
// the menu.
class MenuBridgeFrame : public PhotoEditorToolMenuCommon {
 public:
  ~MenuBridgeFrame() override;
  MenuBridgeFrame(const MenuBridgeFrame&) = delete;
  MenuBridgeFrame& operator=(const MenuBridgeFrame&) = delete;

  // No bridge handles an action of its own by default.
  double doAction(PhotoEditorAction::Action code, double x, double y) override;
  // Lets the menu build itself, then registers it.
  void createMenu() override;

 protected:
  using MenuBuilder = std::function<void(CustomMenu&)>;

  MenuBridgeFrame(std::shared_ptr<CustomMenu> menu, MenuRegistration registration);
  // How the menu builds itself; empty when it has nothing to build. The builder must carry what it
  // needs by value: it never reaches back to the bridge.
  virtual MenuBuilder menuBuilder() { return {}; }

 private:
  std::shared_ptr<CustomMenu> m_menu;
  MenuRegistration m_registration;
};
