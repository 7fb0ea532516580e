// What only the plug-in's root menu does: the host's bar height, the phone's apply bar, the
// bottom container brought back after init, and the furniture taken off the root view when the
// root menu is freed before its root view goes.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <vector>

#include "Retouch/Sources/UserInterface/EditingRootMenuTransientViews.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/CreatorlessMenus/ApplyMenu.h"
#include "platform/ui/View.h"

void EditingRootMenu::readExtensionTopBarHeight() {
  m_extensionTopPanelHeight = m_delegate ? m_delegate->getExtensionTopBarHeight() : 0;
}

void EditingRootMenu::createApplyMenu() {
  m_applyBottomMenu = std::make_unique<ApplyMenu>(m_rootMenuView, this);
  m_applyBottomMenu->initControls();
  m_applyBottomMenu->setDelegate(this);
  m_applyBottomMenu->hide();
  showBottomMenu();
}

void EditingRootMenu::updateBottomContainerView() {
  checkMainThread();
  if (m_isExtension && m_bottomContainerView) m_bottomContainerView->showPreviousMenu();
}

void EditingRootMenu::removeFurnitureFromRootView() {
  if (m_rootMenuViewAlive.expired()) return;
  EditingRootMenuTransientViews& views = *m_transientViews;
  if (std::unique_ptr<SettingsContainerView> container = std::move(views.settingsContainer)) {
    // Its panels fade out and remove themselves; nothing of them reports any more.
    container->setDelegate(nullptr);
    container->hidePanels();
  }
  // The tablet's card takes its view with it.
  views.brushSettingsPopup.reset();
  std::vector<ui::View*> furniture{m_bottomContainerView,
                                   m_topToolbarView,
                                   views.infoPanel.get(),
                                   views.loupeMenu.get(),
                                   views.loupeMenuIPad.get(),
                                   views.progressTransparentView.get(),
                                   views.quickHintView.get(),
                                   m_subMenuWorkView.get()};
  if (m_applyBottomMenu) furniture.push_back(m_applyBottomMenu->getView());
  for (ui::View* view : furniture) {
    if (view != nullptr && view->superview() == m_rootMenuView) view->removeFromSuperview();
  }
  m_bottomContainerView = nullptr;
  m_topToolbarView = nullptr;
  m_topToolBar = nullptr;
  m_workView = nullptr;
}
