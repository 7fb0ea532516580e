// The tablet's side panels beside the editing screen: the top bar's history and save-and-share
// buttons open, switch and close them, sliding each in and out under the top bar.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <utility>

#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"
#include "Retouch/Sources/Controls/SideMenuView.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "platform/ui/View.h"

namespace {

// Flexible left margin and height: the panel stays at the right edge and follows the height.
constexpr unsigned kEditingRootMenuSidePanelAutoresizing =
    ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleHeight;

ExifSampleColumns editingRootMenuExifSampleColumns() {
  ExifSampleColumns columns;
  columns.titles = {"Camera 40D", "Rsolution", "Aperture", "Exposure", "Focal lenght"};
  columns.images.assign(columns.titles.size(), "icon_Camera_Exif");
  columns.firstValues = {"Lens:\nCanon 85mm 1.8f", "2000/5200 px", "", "", ""};
  columns.secondValues = {"", "", "8.0", "+1", "85"};
  columns.thirdValues = {"", "", "", "1/3", "mm"};
  return columns;
}

void editingRootMenuMoveCentreToX(ui::View& view, double x) { view.setCenter({x, view.center().y}); }

}  // namespace

void EditingRootMenu::onTopToolbarBtnsPressediPad(int tag) {
  checkMainThread();
  if (!m_isExtension) hideInfoView();
  SideMenuView* shown = m_sidePanel.get();
  // The button toggles its own panel.
  if (shown != nullptr && shown->panelType() == tag) {
    hideSideMenu();
    return;
  }
  std::weak_ptr<EditingRootMenu*> self = m_self;
  // One raise of the animation counter spans both slides.
  std::function<void(bool)> lower = raiseInterfaceAnimationCounter();
  if (shown != nullptr) {
    UnownedLink<SideMenuView> leaving = m_sidePanel;
    slideSidePanelOut(*shown, [self, leaving, tag, lower] {
      const auto menu = self.lock();
      if (!menu) return lower(true);
      EditingRootMenu& rootMenu = **menu;
      if (SideMenuView* panel = leaving.get()) {
        panel->hideBgView();
        rootMenu.removeSidePanel(*panel);
      }
      rootMenu.createSidePanelForTag(tag);
      if (SideMenuView* arriving = rootMenu.m_sidePanel.get()) arriving->showBgView();
      rootMenu.slideSidePanelIn([lower] { lower(true); });
    });
    return;
  }
  createSidePanelForTag(tag);
  UnownedLink<SideMenuView> arriving = m_sidePanel;
  slideSidePanelIn([arriving, lower] {
    if (SideMenuView* panel = arriving.get()) panel->showSideMenu();
    lower(true);
  });
}

void EditingRootMenu::hideSideMenu() {
  checkMainThread();
  leaveToolAfterHistoryRevert();
  SideMenuView* panel = m_sidePanel.get();
  if (panel == nullptr) return;
  std::function<void(bool)> lower = raiseInterfaceAnimationCounter();
  std::weak_ptr<EditingRootMenu*> self = m_self;
  UnownedLink<SideMenuView> leaving = m_sidePanel;
  slideSidePanelOut(*panel, [self, leaving, lower] {
    lower(true);
    const auto menu = self.lock();
    SideMenuView* gone = leaving.get();
    if (!menu || gone == nullptr) return;
    gone->hideSideMenu();
    (*menu)->removeSidePanel(*gone);
  });
}

// The plug-in opens no history, EXIF or save-and-share panel.
void EditingRootMenu::createSidePanelForTag(int tag) {
  if (m_isExtension) return;
  switch (tag) {
    case KExifPanelTag:
      createExifViewiPad();
      return;
    case TopToolBarView::kExportTag:
      createExportViewiPad();
      return;
    case TopToolBarView::kChangesTag:
      createHistoryView();
      return;
    default:
      return;
  }
}

// The root menu builds no main menu of its own, so the panel's background reaches the bottom.
void EditingRootMenu::createHistoryView() {
  HistoryPanelsMaker* maker = HistoryPanelsMaker::installed();
  if (maker == nullptr || m_rootMenuView == nullptr) return;
  const ui::Rect root = m_rootMenuView->frame();
  const double top = topBarHeight();
  const ui::Rect frame(root.size.width, top, KSidePanelWidth, root.size.height - top);
  std::unique_ptr<SideMenuView> panel =
      maker->makeHistoryViewIPad(frame, frame, getHistoryItems(), getHistoryActiveIndex());
  if (panel == nullptr) return;
  panel->setPanelType(TopToolBarView::kChangesTag);
  panel->setAutoresizingMask(kEditingRootMenuSidePanelAutoresizing);
  auto* added = static_cast<SideMenuView*>(m_rootMenuView->addSubview(std::move(panel)));
  m_sidePanel.set(added, added->lifetime());
}

void EditingRootMenu::createExifViewiPad() {
  HistoryPanelsMaker* maker = HistoryPanelsMaker::installed();
  if (maker == nullptr || m_rootMenuView == nullptr) return;
  const ui::Rect root = m_rootMenuView->frame();
  const double top = topBarHeight();
  std::unique_ptr<SideMenuView> panel = maker->makeExifViewIPad(
      ui::Rect(root.size.width + KSidePanelWidth, top, KSidePanelWidth, root.size.height - top),
      editingRootMenuExifSampleColumns());
  if (panel == nullptr) return;
  panel->setAutoresizingMask(kEditingRootMenuSidePanelAutoresizing);
  auto* added = static_cast<SideMenuView*>(m_rootMenuView->addSubview(std::move(panel)));
  m_sidePanel.set(added, added->lifetime());
}

// The panel rests with its right edge on the root view's: the root view is the window on a
// device, and may be narrower than the screen in a desktop window.
void EditingRootMenu::slideSidePanelIn(std::function<void()> done) {
  SideMenuView* panel = m_sidePanel.get();
  if (panel == nullptr || m_rootMenuView == nullptr) return done();
  const double restingX = m_rootMenuView->bounds().size.width - KSidePanelWidth / 2;
  ui::View::animate(
      KSidePanelSlideInDuration, [panel, restingX] { editingRootMenuMoveCentreToX(*panel, restingX); },
      [done = std::move(done)](bool) { done(); });
}

void EditingRootMenu::slideSidePanelOut(SideMenuView& panel, std::function<void()> done) {
  const double hiddenX = getParentViewFrame().size.width + KSidePanelWidth / 2;
  SideMenuView* moving = &panel;
  ui::View::animate(
      KSidePanelSlideOutDuration, [moving, hiddenX] { editingRootMenuMoveCentreToX(*moving, hiddenX); },
      [done = std::move(done)](bool) { done(); });
}

void EditingRootMenu::removeSidePanel(SideMenuView& panel) {
  if (m_sidePanel.get() == &panel) m_sidePanel.reset();
  panel.removeFromSuperview();
}
