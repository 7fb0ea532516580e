// The brush settings, loupes, information and progress read-outs and hints the root menu hosts
// over the editing screen.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

// The read-outs, the wait cursors and the brush settings join the root menu one by one; until each
// is built the root menu acts as with that view absent.
void EditingRootMenu::showProgressViewWithTitle(const std::string&, const std::string&, int, int) {}
void EditingRootMenu::hideProgressView() {}
void EditingRootMenu::setProgressValue(double) {}
void EditingRootMenu::showInfoViewWithTitle(const std::string&, const std::string&, int) {}
void EditingRootMenu::hideInfoView() {}
void EditingRootMenu::hideSettingsPanelIfVisible() {}
bool EditingRootMenu::isIPadSettingsPanelVisible() { return false; }
void EditingRootMenu::hideiPadBrushSettingsPanel() {}
bool EditingRootMenu::isBrushSettingsPanelVisible() { return false; }
void EditingRootMenu::showBrushSettingsPanelWithParameters(int, int, const std::string&, bool) {}
void EditingRootMenu::setCurrentBrushSettingsValues(const std::vector<float>&) {}
void EditingRootMenu::showQuickHintWithText(const std::string&) {}
