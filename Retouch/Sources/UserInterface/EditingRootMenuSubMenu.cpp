// The sub-menu container's calls: the editing screen makes no sub-menu container and builds no
// main menu of the root menu's own, so there is no submenu group to keep, no active main-menu
// button and no pointer triangle to move.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

void EditingRootMenu::setCurrentSubmenu(int /*submenu*/) {}

ui::Rect EditingRootMenu::getMainMenuActiveBtnFrame() { return {}; }

void EditingRootMenu::onSubMenuButtonPressed(ui::Button& /*button*/) {}

void EditingRootMenu::animateTriangleOnPosition(const ui::Rect& /*frame*/, int /*animationType*/) {}

void EditingRootMenu::hideTriangle() {}

void EditingRootMenu::updateTrianglePositionForPortrait(bool /*portrait*/) {}
