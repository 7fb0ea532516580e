// The loupe settings panels: made hidden with the bars, shown with the loupe's values, and the
// values the user applied in them.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <memory>

#include "Retouch/Sources/UserInterface/EditingRootMenuTransientViews.h"
#include "platform/ui/View.h"

namespace {

// Flexible left, right, top and bottom margins: the tablet's card stays centred.
constexpr unsigned kEditingRootMenuLoupeCardAutoresizing = 45;

}  // namespace

// The panel is built hidden and only the one for this device is kept: the tablet card in
// loupeMenuIPad, otherwise the full-screen panel in loupeMenu. Zoom and radius start neutral until
// setValueLoupeZoom records values.
void EditingRootMenu::createLoupePanel(bool pad) {
  EditingRootMenuTransientViews& views = *m_transientViews;
  views.currentLoupeRadius = LoupeToolMenu::kNeutralValue;
  views.currentLoupeZoom = LoupeToolMenu::kNeutralValue;
  const ui::Rect root = m_rootMenuView->frame();
  if (pad) {
    const double barHeight = topBarHeight();
    // The card sits centred below the top bar. With a 1024 x 768 root and a 64-point bar, x = 512
    // - 162 = 350 and y = 64 + (768 - 64) / 2 - 284 = 132.
    auto loupe = std::make_unique<LoupeToolMenuIPad>(
        ui::Rect(root.size.width / 2 - 162, barHeight + (root.size.height - barHeight) / 2 - 284,
                 LoupeToolMenuIPad::kWidth, LoupeToolMenuIPad::kHeight));
    loupe->setAutoresizingMask(kEditingRootMenuLoupeCardAutoresizing);
    loupe->setDelegate(&views);
    loupe->setHidden(true);
    // addSubview hands back the added view as its base type, and the held view is made from that
    // pointer.
    auto* added = static_cast<LoupeToolMenuIPad*>(m_rootMenuView->addSubview(std::move(loupe)));
    views.loupeMenuIPad = EditingRootMenuHeldView<LoupeToolMenuIPad>(added);
    return;
  }
  auto loupe = std::make_unique<LoupeToolMenu>(ui::Rect(0, 0, root.size.width, root.size.height));
  loupe->setDelegate(&views);
  loupe->setHidden(true);
  auto* added = static_cast<LoupeToolMenu*>(m_rootMenuView->addSubview(std::move(loupe)));
  views.loupeMenu = EditingRootMenuHeldView<LoupeToolMenu>(added);
}

void EditingRootMenu::showLoupeWithZoomValue(float zoom, float radius) {
  checkMainThread();
  // Nothing is shown when no phone panel is held, as when createLoupePanel built the tablet card.
  if (LoupeToolMenu* loupe = m_transientViews->loupeMenu.get()) {
    loupe->setLoupeZoom(zoom, radius);
    loupe->showPanel();
  }
}

void EditingRootMenu::showLoupeWithZoomValueIPad(float zoom, float radius) {
  checkMainThread();
  if (LoupeToolMenuIPad* loupe = m_transientViews->loupeMenuIPad.get()) {
    loupe->setLoupeZoom(zoom, radius);
    loupe->showPanel();
  }
}

void EditingRootMenu::setValueLoupeZoom(float zoom, float radius) {
  checkMainThread();
  // Only the stored values change. The panels on screen take values only through the show methods.
  m_transientViews->currentLoupeZoom = zoom;
  m_transientViews->currentLoupeRadius = radius;
}
