// The bars, read-outs and panels the root menu hosts over the editing screen.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

// The read-outs, the wait cursors, the brush settings and the side panels join the
// root menu one by one; until each is built the root menu acts as with that view absent.
int EditingRootMenu::getHistoryImageMaxWidth() { return 0; }
void EditingRootMenu::showProgressViewWithTitle(const std::string&, const std::string&, int, int) {}
void EditingRootMenu::hideProgressView() {}
void EditingRootMenu::setProgressValue(double) {}
void EditingRootMenu::showInfoViewWithTitle(const std::string&, const std::string&, int) {}
void EditingRootMenu::hideSettingsPanelIfVisible() {}
void EditingRootMenu::onTopToolbarBtnsPressediPad(int) {}
bool EditingRootMenu::isIPadSettingsPanelVisible() { return false; }
void EditingRootMenu::hideiPadBrushSettingsPanel() {}
