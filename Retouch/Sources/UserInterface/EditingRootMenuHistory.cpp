// The history of changes the root menu reads from the engine for its panels, its side panels, and
// the save-and-share screens it opens and answers.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

// The history panels and the save-and-share screens join the root menu one by one; until each is
// built the root menu acts as with that panel absent.
int EditingRootMenu::getHistoryImageMaxWidth() { return 0; }
void EditingRootMenu::onTopToolbarBtnsPressediPad(int) {}
void EditingRootMenu::revertToHistoryItemFromPanel(int) {}
void EditingRootMenu::onHistoryBgTap() {}
void EditingRootMenu::onHistoryDoneBtnPressed() {}
void EditingRootMenu::createExportViewIPhone() {}
