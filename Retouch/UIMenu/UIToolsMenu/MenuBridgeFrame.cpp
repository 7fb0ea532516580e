// The frame every menu bridge with a menu shares: the menu's making, registration and removal.
#include "Retouch/UIMenu/UIToolsMenu/MenuBridgeFrame.h"

#include <utility>

#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "platform/ui/View.h"

MenuBridgeFrame::MenuBridgeFrame(std::shared_ptr<CustomMenu> menu, MenuRegistration registration)
    : m_menu(std::move(menu)), m_registration(std::move(registration)) {
  m_menu->setBridgeMenu(this);
}

MenuBridgeFrame::~MenuBridgeFrame() {
  if (m_registration.savesValuesOnRemoval) m_menu->saveCurrentToolsValues();
  // The bridge goes now; the menu must not reach back to it.
  m_menu->setBridgeMenu(nullptr);
  if (RootMenu* root = RootMenu::installedRootMenu()) root->setCurrentToolMenu(nullptr, m_registration.menuIdOnRemoval, 0, "");
}

double MenuBridgeFrame::doAction(PhotoEditorAction::Action, double, double) { return PhotoEditorAction::KNoValue; }

void MenuBridgeFrame::createMenu() {
  if (MenuBuilder build = menuBuilder()) build(*m_menu);
  if (RootMenu* root = RootMenu::installedRootMenu())
    root->setCurrentToolMenu(m_menu.get(), m_registration.menuId, m_registration.bottomMenuType, m_registration.title);
}
