// Engine and touch events passed on to the active tool menu, and the root menu as the tool menus
// hold it.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"

// A two-finger double tap is ignored.
void EditingRootMenu::handleTwoFingersDoubleTap() {}

void EditingRootMenu::handleOneFingerMove() {
  checkMainThread();
  // Drawing closes the brush settings.
  if (isBrushSettingsPanelVisible()) hideBrushsettingsPanels();
  // The tool menu is told before the top bar. Both hear each start and finish of drawing.
  if (m_toolMenu) m_toolMenu->handleStartDrawAction();
  if (m_topToolBar) m_topToolBar->handleStartDrawAction();
}

void EditingRootMenu::handleFinishDrawing() {
  checkMainThread();
  if (m_toolMenu) m_toolMenu->handleFinishDrawAction();
  if (m_topToolBar) m_topToolBar->handleFinishDrawAction();
}

void EditingRootMenu::onEditToolChanged(int editTool, int brushSize) {
  checkMainThread();
  if (m_toolMenu) m_toolMenu->handleOnEditToolChanged(editTool, brushSize);
}

void EditingRootMenu::handleActiveMenuChangingTo(int menu) {
  checkMainThread();
  // Extra panels hide only for menu codes 0 and 1, and never in the plug-in.
  if (m_toolMenu && !m_isExtension && (menu == 0 || menu == 1)) m_toolMenu->hideAdditionalPanels();
}

void EditingRootMenu::handleActiveMenuChanged() {
  checkMainThread();
  if (m_toolMenu) m_toolMenu->setDefaultToolParameters();
}

void EditingRootMenu::hideAdditionalControls() {
  checkMainThread();
  if (m_toolMenu) m_toolMenu->hideAdditionalPanels();
}

void EditingRootMenu::handleRetouchFinished() {
  checkMainThread();
  if (m_toolMenu) m_toolMenu->afterProcessRetouch();
}

void EditingRootMenu::showAdditionalControlsIfNeeded() {
  checkMainThread();
  // The tool menu's finish-draw handler brings its extra controls back. The top bar is not told.
  if (m_toolMenu) m_toolMenu->handleFinishDrawAction();
}

// The root menu builds no tools menu of its own: the main-menu messages have nothing to reach.
void EditingRootMenu::showBottomMenu() {}
void EditingRootMenu::hideBottomMenu() {}

void EditingRootMenu::showBottomMenuWithType(int) {
  // hideBottomMenu is empty, so only the tool menu actually hides.
  hideBottomMenu();
  hideToolMenu();
}

void EditingRootMenu::hideToolMenu() {
  if (m_toolMenu) m_toolMenu->hide();
}

void EditingRootMenu::showToolMenu() {}

void EditingRootMenu::showToolMenuWithType(int) {
  hideBottomMenu();
  hideToolMenu();
}

void EditingRootMenu::showMenuForTool(int) {}
void EditingRootMenu::hideActiveToolMenu() {}

ui::Rect EditingRootMenu::getToolMenuFrame() { return m_toolMenu ? m_toolMenu->getMenuFrame() : ui::Rect(); }

double EditingRootMenu::onAction(unsigned action, double param1, double param2) {
  // The tool menu's answer is not passed on. The engine always gets KNoValue.
  if (m_toolMenu) m_toolMenu->onAction(action, param1, param2);
  return PhotoEditorAction::KNoValue;
}
