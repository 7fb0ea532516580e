// The root menu's slot for the phone's older Save/Share panel: sliding it in over a dimming overlay
// and out again.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include "Retouch/Sources/Export/ExportViewController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ReleaseViewLater.h"

namespace {

// Shared by the slide in, the slide out and the overlay's fade.
constexpr double kEditingRootMenuOlderExportSlideDuration = 0.3;
constexpr double kEditingRootMenuOlderExportOverlayAlpha = 0.2;

}  // namespace

void EditingRootMenu::setExportViewController(std::unique_ptr<ExportViewController> panel) {
  checkMainThread();
  // The old panel is detached and released later rather than destroyed here, and the slot is
  // emptied. A null panel or a missing root view leaves the slot empty.
  if (ExportViewController* old = m_exportViewController.get()) ui::releaseViewLater(old->removeFromSuperview());
  m_exportViewController.reset();
  if (!panel || !m_rootMenuView) return;
  // Parks the panel just past the root's right edge at the bar's height, keeping its own size,
  // hidden until showExportView.
  panel->setFrame({{m_rootMenuView->bounds().size.width, topBarHeight()}, panel->frame().size});
  panel->setHidden(true);
  auto* added = static_cast<ExportViewController*>(m_rootMenuView->addSubview(std::move(panel)));
  // The root view owns the panel; the slot only links to it for its lifetime.
  m_exportViewController.set(added, added->lifetime());
}

void EditingRootMenu::showExportView() {
  checkMainThread();
  ExportViewController* panel = m_exportViewController.get();
  if (!panel) return;
  const ui::Size root = m_rootMenuView->bounds().size;
  const double top = topBarHeight();
  ui::View* overlay = m_layersSidePanelExport.get();
  // The overlay is built once, on the first show, and reused afterwards; hideExportView only fades
  // and hides it.
  if (overlay == nullptr) {
    // Under the top bar, over everything else the root view shows.
    auto made = std::make_unique<ui::View>(ui::Rect{0, top, root.width, root.height - top});
    made->setBackgroundColor(ui::Color::black().withAlpha(kEditingRootMenuOlderExportOverlayAlpha));
    // Starts transparent and hidden, so the slide below fades it in.
    made->setAlpha(0);
    made->setHidden(true);
    std::weak_ptr<EditingRootMenu*> self = m_self;
    // The tap holds only a weak self, so the overlay keeps no menu alive, and a tap after the menu
    // is gone does nothing.
    made->addGestureRecognizer(std::make_unique<ui::TapGestureRecognizer>([self](ui::GestureRecognizer&) {
      if (const auto menu = self.lock()) (*menu)->handleTapExport();
    }));
    overlay = m_rootMenuView->addSubview(std::move(made));
    m_layersSidePanelExport.set(overlay, overlay->lifetime());
  }
  panel->showSideMenu();
  overlay->setHidden(false);
  panel->setHidden(false);
  // The overlay is raised first and the panel second, so the panel stays above the dimming.
  m_rootMenuView->bringSubviewToFront(overlay);
  m_rootMenuView->bringSubviewToFront(panel);
  const ui::Size size = panel->frame().size;
  ui::View::animate(kEditingRootMenuOlderExportSlideDuration, [overlay, panel, root, top, size] {
    overlay->setAlpha(1);
    // Rests with the panel's right edge on the root's: with a 1024-wide root and a 320-wide panel,
    // x is 704.
    panel->setFrame({{root.width - size.width, top}, size});
  });
}

void EditingRootMenu::hideExportView() {
  checkMainThread();
  ExportViewController* panel = m_exportViewController.get();
  if (!panel) return;
  // Links, not pointers, go to the completion, so views destroyed during the slide are skipped.
  const UnownedLink<ExportViewController> leaving = m_exportViewController;
  const UnownedLink<ui::View> overlay = m_layersSidePanelExport;
  // The same parking frame setExportViewController uses.
  const ui::Rect away{{m_rootMenuView->bounds().size.width, topBarHeight()}, panel->frame().size};
  std::weak_ptr<EditingRootMenu*> self = m_self;
  ui::View::animate(
      kEditingRootMenuOlderExportSlideDuration,
      [panel, overlay, away] {
        panel->setFrame(away);
        if (ui::View* dimming = overlay.get()) dimming->setAlpha(0);
      },
      [self, leaving, overlay, away](bool) {
        const auto menu = self.lock();
        ExportViewController* gone = leaving.get();
        // Shown again while it slid out: it stays.
        if (!menu || gone == nullptr || gone->frame().origin.x != away.origin.x) return;
        EditingRootMenu& rootMenu = **menu;
        gone->setHidden(true);
        // The slot is cleared only if it still holds this panel.
        if (rootMenu.m_exportViewController.get() == gone) rootMenu.m_exportViewController.reset();
        ui::releaseViewLater(gone->removeFromSuperview());
        // The overlay is hidden but kept for the next show.
        if (ui::View* dimming = overlay.get()) dimming->setHidden(true);
      });
}

// Closing through the overlay also tells the panel, which announces it, as a swipe on the panel
// does: the top bar's Export button then leaves its pressed look.
void EditingRootMenu::handleTapExport() {
  // Read before hiding; with no panel, neither call does anything.
  ExportViewController* panel = m_exportViewController.get();
  hideExportView();
  if (panel) panel->hideSideMenu();
}
