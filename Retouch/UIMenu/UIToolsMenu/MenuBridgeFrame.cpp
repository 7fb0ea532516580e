// The frame every menu bridge with a menu shares: the menu's making, registration and removal.
#include "Retouch/UIMenu/UIToolsMenu/MenuBridgeFrame.h"

#include <utility>

#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuBridgeSteps.h"
#include "platform/ui/View.h"

MenuBridgeFrame::MenuBridgeFrame(std::shared_ptr<CustomMenu> menu, MenuRegistration registration)
    : m_menu(std::move(menu)), m_registration(std::move(registration)) {
  m_menu->setBridgeMenu(this);
}

// The steps hold the menu, so it outlives the bridge until the last of them has run.
MenuBridgeFrame::~MenuBridgeFrame() {
  MenuBridgeSteps::run([menu = std::move(m_menu), saves = m_registration.savesValuesOnRemoval,
                        menuId = m_registration.menuIdOnRemoval] {
    // The bridge is gone: the menu must not reach back to it.
    menu->setBridgeMenu(nullptr);
    if (saves) menu->saveCurrentToolsValues();
    if (RootMenu* root = RootMenu::installedRootMenu()) root->setCurrentToolMenu(nullptr, menuId, 0, "");
  });
}

double MenuBridgeFrame::doAction(PhotoEditorAction::Action, double, double) { return PhotoEditorAction::KNoValue; }

void MenuBridgeFrame::createMenu() {
  MenuBridgeSteps::run([menu = m_menu, build = menuBuilder(), registration = m_registration] {
    if (build) build(*menu);
    if (RootMenu* root = RootMenu::installedRootMenu())
      root->setCurrentToolMenu(menu.get(), registration.menuId, registration.bottomMenuType, registration.title);
  });
}
