// The removal tool's menu bridge.
#include "Retouch/UIMenu/RemovalTool/RemovalToolUIMenu.h"

namespace {

// This value is used twice in the bridge's descriptor: once as the menu id and once as its fourth
// field.
constexpr int kRemovalBridgeMenuId = 3;
constexpr int kRemovalBridgeBottomMenuType = 2;

}  // namespace

RemovalToolUIMenu::RemovalToolUIMenu()
    : MenuBridge({kRemovalBridgeMenuId, kRemovalBridgeBottomMenuType, "Remove", kRemovalBridgeMenuId, true}) {}

// Ignores the time it is given.
bool RemovalToolUIMenu::takeRedrawRequest(double) { return false; }

std::function<void(RemovalToolMenu&)> RemovalToolUIMenu::buildMenu() {
  // The menu is built only when the bridge calls the returned function.
  return [](RemovalToolMenu& menu) { menu.createRemovalMenu(); };
}
