// The top bar and the bottom container over the editing screen: building them, sliding them away
// and back, and the engine's margins that keep the photo clear of them.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <algorithm>

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/View.h"

namespace {

// Toolbar height on most phones. topBarHeight switches to the 5.5-inch value on those displays.
constexpr double kEditingRootMenuTopBarHeight = 44;
constexpr double kEditingRootMenuTopBarHeight5_5Inch = 47;
// Flexible width and bottom margin, fixed height: the tablet's bar follows the screen's width.
constexpr unsigned kEditingRootMenuTabletTopBarAutoresizing = 39;

// The extension build gets a slightly different bar colour from the app build. Only the red and
// green channels differ, by one step each.
ui::Color editingRootMenuTopBarBackground(bool extension) {
  return extension ? ui::Color::rgb(34, 39, 53) : ui::Color::rgb(35, 40, 53);
}

// Changes only the vertical origin and keeps x and the size. Every bar slide in this file goes
// through it, so the bars move straight up or down.
void editingRootMenuMoveToY(ui::View& view, double y) {
  ui::Rect frame = view.frame();
  frame.origin.y = y;
  view.setFrame(frame);
}

}  // namespace

// Chosen again on each call from the display: 47 on 5.5-inch screens, 44 on others. The same value
// sizes the bar, the image's top margin and the settings container's top offset.
double EditingRootMenu::topBarHeight() {
  return SysInfo::is5_5InchDisplay() ? kEditingRootMenuTopBarHeight5_5Inch : kEditingRootMenuTopBarHeight;
}

// On a phone the bar is as wide as the shorter side of the root, so it keeps its portrait width
// even in a landscape frame. For example, a 736x414 root gives a 414-wide bar. Only the tablet bar
// gets a resize mask.
void EditingRootMenu::initMainScreenControls() {
  const ui::Rect root = m_rootMenuView->frame();
  const double barHeight = topBarHeight();
  // Under the host's bar in the plug-in.
  const double y = topBarRestingY();
  if (SysInfo::sharedInfo().deviceProfile().isPad()) {
    createTopToolbar(ui::Rect(0, y, root.size.width, barHeight), TopToolBarView::kTabletToolbarType);
    m_topToolbarView->setAutoresizingMask(kEditingRootMenuTabletTopBarAutoresizing);
    createLoupePanel(true);
  } else {
    createTopToolbar(ui::Rect(0, y, std::min(root.size.width, root.size.height), barHeight),
                     TopToolBarView::kPhoneToolbarType);
    createLoupePanel(false);
    // The apply menu is built only on a phone running as an extension.
    if (m_isExtension) createApplyMenu();
  }
  // The image margins are truncated to int. They are the bar height and KBottomContainerHeight,
  // with zeros in the other two places, so the photo starts clear of both bars.
  setNewImageTopMargin(static_cast<int>(barHeight), 0, static_cast<int>(KBottomContainerHeight), 0);
}

// The container carries the background colour and is the view that slides. The bar inside it is
// the view that receives button state. A phone bar is centred vertically in the frame. With the
// frame height equal to the bar height, as in initMainScreenControls, the offset is (44-44)/2 = 0.
void EditingRootMenu::createTopToolbar(const ui::Rect& frame, int toolbarType) {
  auto container = std::make_unique<ui::View>(frame);
  container->setBackgroundColor(editingRootMenuTopBarBackground(m_isExtension));
  const double barHeight = topBarHeight();
  const ui::Rect barFrame = toolbarType == TopToolBarView::kPhoneToolbarType
                                ? ui::Rect(0, static_cast<int>((frame.size.height - barHeight) / 2),
                                           frame.size.width, barHeight)
                                : ui::Rect(0, 0, frame.size.width, barHeight);
  auto bar = std::make_unique<TopToolBarView>(barFrame, toolbarType, m_rootMenuView->frame());
  bar->setTag(toolbarType);
  bar->setDelegate(this);
  // Keeps a typed pointer to the bar before the container is handed to the root view.
  // m_topToolbarView then points to the container, not to the bar.
  m_topToolBar = static_cast<TopToolBarView*>(container->addSubview(std::move(bar)));
  m_topToolbarView = m_rootMenuView->addSubview(std::move(container));
}

void EditingRootMenu::setUndoEnabled(bool enabled) {
  checkMainThread();
  // Does nothing until createTopToolbar has run.
  if (m_topToolBar) m_topToolBar->setUndoEnabled(enabled);
}

void EditingRootMenu::setRedoEnabled(bool enabled) {
  checkMainThread();
  if (m_topToolBar) m_topToolBar->setRedoEnabled(enabled);
}

void EditingRootMenu::onSideMenuNotificationCame(bool visible) {
  checkMainThread();
  // Buttons are reset only when the side menu goes away, never when it appears.
  if (!visible && m_topToolBar) m_topToolBar->resetButtonsActiveState();
}

void EditingRootMenu::showTopToolBarPanel() {
  if (m_topToolbarView == nullptr) return;
  // The bar is unhidden before it slides. This also undoes the quick hide, which only hides the
  // bar and leaves it in place.
  m_topToolbarView->setHidden(false);
  m_isTopBarAnimating = true;
  ui::View* bar = m_topToolbarView;
  const double restingY = topBarRestingY();
  // The completion holds only a weak reference. If the menu is destroyed mid-animation, the flag
  // is simply not cleared.
  std::weak_ptr<EditingRootMenu*> self = m_self;
  ui::View::animate(KBarSlideDuration, [bar, restingY] { editingRootMenuMoveToY(*bar, restingY); }, [self](bool) {
    if (const auto alive = self.lock()) (*alive)->m_isTopBarAnimating = false;
  });
}

void EditingRootMenu::hideTopToolBarPanelQuickly(bool quickly) {
  if (m_topToolbarView == nullptr) return;
  // A quick hide leaves the frame and m_isTopBarAnimating untouched. A later show only needs to
  // unhide the bar.
  if (quickly) {
    m_topToolbarView->setHidden(true);
    return;
  }
  m_isTopBarAnimating = true;
  ui::View* bar = m_topToolbarView;
  std::weak_ptr<EditingRootMenu*> self = m_self;
  ui::View::animate(
      KBarSlideDuration, [bar] { editingRootMenuMoveToY(*bar, -bar->frame().size.height); },
      [self](bool) {
        if (const auto alive = self.lock()) (*alive)->m_isTopBarAnimating = false;
      });
}

void EditingRootMenu::hideOrShowTopToolBarPanel() {
  checkMainThread();
  if (m_topToolbarView == nullptr) return;
  ui::View* bar = m_topToolbarView;
  const double restingY = topBarRestingY();
  // If the bar is at or below its resting y, it slides out; otherwise it slides back. Unlike the
  // show and hide methods, this leaves m_isTopBarAnimating alone.
  const double y = bar->frame().origin.y >= restingY ? -bar->frame().size.height : restingY;
  animateCounted(KBarSlideDuration, 0, 0, [bar, y] { editingRootMenuMoveToY(*bar, y); });
}

void EditingRootMenu::showBottomPanelPanel() {
  // The tool menu is told even when there is no bottom container to move.
  if (m_toolMenu) m_toolMenu->onMainMenuPanelBecomeVisible();
  if (m_bottomContainerView == nullptr) return;
  BottomContainerView* container = m_bottomContainerView;
  const double rootHeight = m_rootMenuView->frame().size.height;
  ui::View::animate(KBarSlideDuration, [container, rootHeight] {
    // Slides the container so its bottom edge lines up with the root's bottom edge.
    editingRootMenuMoveToY(*container, rootHeight - container->frame().size.height);
  });
}

void EditingRootMenu::hideBottomPanel() {
  if (m_toolMenu) m_toolMenu->onMainMenuPanelHide();
  if (m_bottomContainerView == nullptr) return;
  BottomContainerView* container = m_bottomContainerView;
  const double rootHeight = m_rootMenuView->frame().size.height;
  // The container's top is placed at the root's height, just below the visible area.
  ui::View::animate(KBarSlideDuration, [container, rootHeight] { editingRootMenuMoveToY(*container, rootHeight); });
}

void EditingRootMenu::viewWasDoubleTouched() {
  checkMainThread();
  m_isTopBarAnimating = true;
  hideInfoViewQuickly();
  // Each double touch flips full-screen mode. Both bars slide out together or come back together.
  m_isFullScreenEnabled = !m_isFullScreenEnabled;
  if (m_isFullScreenEnabled) {
    hideTopToolBarPanelQuickly(false);
    hideBottomPanel();
  } else {
    showTopToolBarPanel();
    showBottomPanelPanel();
  }
}
