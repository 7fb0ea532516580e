// The engine's image margins that keep the photo clear of the bars, and the layout for a new
// window size.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "platform/ui/View.h"

void EditingRootMenu::setNewImageTopMargin(int top, int right, int bottom, int left) {
  checkMainThread();
  performInEngineScope("setting the image margins", [top, right, bottom, left] {
    PhotoEditor* editor = getPhotoEditor();
    editor->setFitImageMargins(left, top, right, bottom);
    editor->setImageMargins(left + KImageMargin, top + KImageMargin,
                            right + KImageMargin, bottom + KImageMargin);
  });
}

void EditingRootMenu::repositionPhoto() {
  ui::View* topBar = getToolbarView();
  if (m_bottomContainerView == nullptr || topBar == nullptr) return;
  setNewImageTopMargin(static_cast<int>(topBar->frame().size.height), 0,
                     static_cast<int>(m_bottomContainerView->frame().size.height), 0);
}

void EditingRootMenu::updateControlsOnRotateToFitWindowSize(const ui::Size& size) {
  checkMainThread();
  updateTopToolBarViewToFitSize(size);
  if (m_bottomContainerView) m_bottomContainerView->updatePanelsToFitSize(size);
  if (m_toolMenu) m_toolMenu->fitScreenWithSize(size);
  fitBrushSettingsToSize(size);
}

void EditingRootMenu::updateWorkPanelSize(const ui::Size& size, bool) {
  checkMainThread();
  if (m_workView == nullptr || m_rootMenuView == nullptr) return;
  m_workView->setFrame({0, m_rootMenuView->frame().size.height - size.height, size.width, size.height});
}

ui::View* EditingRootMenu::getToolbarView() { return m_topToolbarView; }

void EditingRootMenu::updateTopToolBarViewToFitSize(const ui::Size& size) {
  if (m_topToolbarView == nullptr) return;
  const double barHeight = topBarHeight();
  m_topToolbarView->setFrame(ui::Rect(0, m_topToolbarView->frame().origin.y, size.width, barHeight));
  if (m_topToolBar == nullptr) return;
  const double ownHeight = m_topToolBar->frame().size.height;
  m_topToolBar->setFrame(ui::Rect(0, static_cast<int>((barHeight - ownHeight) / 2), size.width, ownHeight));
  m_topToolBar->updateToolBarToFitSize(size);
}
