// The engine's image margins that keep the photo clear of the bars, and the layout for a new
// window size or an interface orientation.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <algorithm>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/Sources/UserInterface/EditingRootMenuTransientViews.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/View.h"

// Takes top, right, bottom, left but passes them to the engine in left, top, right, bottom order.
// Fit margins are the bars alone, and image margins add KImageMargin on every side. With top 44
// and bottom 100, the fit margins are (0,44,0,100) and the image margins are (K,44+K,K,100+K).
void EditingRootMenu::setNewImageTopMargin(int top, int right, int bottom, int left) {
  checkMainThread();
  // The values are captured by copy, and the engine is reached only inside its scope.
  performInEngineScope("setting the image margins", [top, right, bottom, left] {
    PhotoEditor* editor = getPhotoEditor();
    editor->setFitImageMargins(left, top, right, bottom);
    editor->setImageMargins(left + KImageMargin, top + KImageMargin,
                            right + KImageMargin, bottom + KImageMargin);
  });
}

void EditingRootMenu::repositionPhoto() {
  ui::View* topBar = getToolbarView();
  // Does nothing until both the bottom container and the top bar exist.
  if (m_bottomContainerView == nullptr || topBar == nullptr) return;
  // The plug-in keeps the photo clear of the host's bar as well.
  const double topMargin = topBar->frame().size.height * (m_isExtension ? 2 : 1);
  // Heights are truncated to int; the left and right margins are always zero.
  setNewImageTopMargin(static_cast<int>(topMargin), 0,
                     static_cast<int>(m_bottomContainerView->frame().size.height), 0);
}

// Handles a window size change. updateControlsOnRotate below handles an orientation change and
// works out the turned size itself.
void EditingRootMenu::updateControlsOnRotateToFitWindowSize(const ui::Size& size) {
  checkMainThread();
  if (m_isExtension) {
    // The host's bar may have changed with the size.
    readExtensionTopBarHeight();
    InfoPanel* panel = m_transientViews->infoPanel.get();
    // Only on phones is the info panel moved down to sit under the host's bar.
    if (panel && !SysInfo::sharedInfo().deviceProfile().isPad()) panel->setNewOrigin({0, m_extensionTopPanelHeight});
  }
  updateTopToolBarViewToFitSize(size);
  if (m_bottomContainerView) m_bottomContainerView->updatePanelsToFitSize(size);
  if (m_toolMenu) m_toolMenu->fitScreenWithSize(size);
  fitBrushSettingsToSize(size);
}

// The top bar container. It is null until built, which repositionPhoto checks.
ui::View* EditingRootMenu::getToolbarView() { return m_topToolbarView; }

void EditingRootMenu::updateTopToolBarViewToFitSize(const ui::Size& size) {
  if (m_topToolbarView == nullptr) return;
  const double barHeight = topBarHeight();
  if (m_isExtension) {
    // The bar lays itself out in the container.
    m_topToolbarView->setFrame(ui::Rect(0, m_extensionTopPanelHeight, size.width, barHeight));
    if (m_topToolBar) m_topToolBar->updateToolBarToFitSize(size);
    return;
  }
  // In the app the container keeps its current y, so a bar slid off screen stays there; only its
  // width and height follow the size.
  m_topToolbarView->setFrame(ui::Rect(0, m_topToolbarView->frame().origin.y, size.width, barHeight));
  if (m_topToolBar == nullptr) return;
  const double ownHeight = m_topToolBar->frame().size.height;
  // Centres the tool bar in the container, truncating: a bar of 50 with an own height of 44 gives
  // y 3, and 49 gives 2.5, which becomes 2.
  m_topToolBar->setFrame(ui::Rect(0, static_cast<int>((barHeight - ownHeight) / 2), size.width, ownHeight));
  m_topToolBar->updateToolBarToFitSize(size);
}

void EditingRootMenu::updateControlsOnRotate(ui::InterfaceOrientation orientation) {
  checkMainThread();
  if (m_rootMenuView == nullptr) return;
  // The frame may not have turned yet, so the turned size is rebuilt from the shorter and longer
  // sides: 1024x768 going to portrait gives 768x1024.
  const ui::Size root = m_rootMenuView->frame().size;
  const bool portrait = !ui::isLandscape(orientation);
  const double shorter = std::min(root.width, root.height);
  const double longer = std::max(root.width, root.height);
  const ui::Size turned = portrait ? ui::Size{shorter, longer} : ui::Size{longer, shorter};
  if (m_bottomContainerView) m_bottomContainerView->updatePanelsForPortraitOrientation(portrait);
  // The top bar is repositioned only on phones, at its resting y.
  if (!SysInfo::sharedInfo().deviceProfile().isPad() && m_topToolbarView) {
    const double barHeight = topBarHeight();
    m_topToolbarView->setFrame({0, topBarRestingY(), turned.width, barHeight});
    if (m_topToolBar) {
      const double ownHeight = m_topToolBar->frame().size.height;
      m_topToolBar->setFrame({0, static_cast<double>(static_cast<int>((barHeight - ownHeight) / 2)), turned.width,
                              ownHeight});
    }
    if (InfoPanel* panel = m_transientViews->infoPanel.get()) panel->setNewOrigin({0, topBarRestingY()});
  }
  if (m_topToolBar) m_topToolBar->updateButtonsPositioningForOrientation(orientation);
  if (m_toolMenu) m_toolMenu->fitScreenWithSize(turned);
  // The brush settings get the root's size as it is, unlike the tool menu, which gets the turned
  // size.
  fitBrushSettingsToSize(root);
  // Everything below applies only to the plug-in with a top bar.
  if (!m_isExtension || m_topToolbarView == nullptr) return;
  // The plug-in's phone loupe lays itself out for the turn.
  if (LoupeToolMenu* loupe = m_transientViews->loupeMenu.get()) {
    const int width = static_cast<int>(turned.width);
    const int height = static_cast<int>(turned.height);
    // The loupe gets the bar's current height and the turned size, all truncated to int.
    const int barHeight = static_cast<int>(m_topToolbarView->frame().size.height);
    if (portrait) {
      loupe->rotateToPortrait(width, height, barHeight);
    } else {
      loupe->rotateToLandscape(width, height, barHeight);
    }
  }
}
