// The phone's history strip: over the bottom of the screen in portrait, a column at the right
// edge under the top bar in landscape.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <utility>

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/View.h"

namespace {

// Strip height in portrait on most phones, and the height of the frame the strip is built with;
// the 5.5-inch display takes the shorter height below.
constexpr double kEditingRootMenuHistoryStripHeight = 225;
constexpr double kEditingRootMenuHistoryStripHeight5_5Inch = 175;

// Changes only the origin and keeps the size. It places a strip off screen before a slide, and it
// is also the whole animation block that moves the strip to rest or away.
void editingRootMenuMoveOrigin(ui::View& view, const ui::Point& origin) {
  ui::Rect frame = view.frame();
  frame.origin = origin;
  view.setFrame(frame);
}

}  // namespace

void EditingRootMenu::showIPhoneHistory() {
  checkMainThread();
  HistoryPanelsMaker* maker = HistoryPanelsMaker::installed();
  if (maker == nullptr || m_rootMenuView == nullptr) return;
  // Any earlier strip is taken down first, so m_historyStrip never links to more than one strip.
  if (HistoryStripPanel* old = m_historyStrip.get()) old->removeFromSuperview();
  m_historyStrip.reset();

  const ui::Size root = m_rootMenuView->bounds().size;
  const double height =
      SysInfo::is5_5InchDisplay() ? kEditingRootMenuHistoryStripHeight5_5Inch : kEditingRootMenuHistoryStripHeight;
  // The strip is built at its portrait resting frame along the bottom: a 375x667 root with height
  // 225 gives y 442. It is moved off screen below before it animates.
  std::unique_ptr<HistoryStripPanel> strip = maker->makeHistoryViewPanel(
      ui::Rect(0, root.height - height, root.width, height), getHistoryItems(), *m_rootMenuView);
  if (strip == nullptr) return;
  strip->setActiveItemAtIndex(getHistoryActiveIndex());
  auto* added = static_cast<HistoryStripPanel*>(m_rootMenuView->addSubview(std::move(strip)));
  // The root view owns the strip; m_historyStrip is only a link tied to the strip's lifetime.
  m_historyStrip.set(added, added->lifetime());

  ui::Point shown;
  // A root wider than tall is treated as landscape, whatever the device reports.
  if (root.width > root.height) {
    const double barHeight = topBarHeight();
    // In landscape the panel resizes itself into a column under the bar, so its width is read back
    // from its frame on the next lines.
    added->updateToLandscapeOrientationWithSize({root.width, root.height}, barHeight);
    // Just right of the root view, sliding in to rest at its right edge.
    editingRootMenuMoveOrigin(*added, {root.width, barHeight});
    shown = {root.width - added->frame().size.width, barHeight};
  } else {
    // Just below the root view, sliding up.
    editingRootMenuMoveOrigin(*added, {0, root.height});
    shown = {0, root.height - height};
  }
  animateCounted(KHistoryStripSlideDuration, 0, ui::kAnimationOptionCurveEaseOut,
                 [added, shown] { editingRootMenuMoveOrigin(*added, shown); });
}

void EditingRootMenu::hideiPhoneHistory() {
  checkMainThread();
  if (HistoryStripPanel* strip = m_historyStrip.get()) {
    leaveToolAfterHistoryRevert();
    const ui::Size root = m_rootMenuView->bounds().size;
    // Only one coordinate moves: landscape pushes x to the root's width, portrait pushes y to its
    // height.
    const ui::Point hidden = root.width > root.height ? ui::Point{root.width, strip->frame().origin.y}
                                                      : ui::Point{strip->frame().origin.x, root.height};
    // The completion checks both the link and the weak self, so a strip or menu destroyed during
    // the slide is skipped.
    UnownedLink<HistoryStripPanel> leaving = m_historyStrip;
    std::weak_ptr<EditingRootMenu*> self = m_self;
    animateCounted(
        KHistoryStripSlideDuration, 0, ui::kAnimationOptionCurveEaseInOut,
        [strip, hidden] { editingRootMenuMoveOrigin(*strip, hidden); },
        [self, leaving](bool) {
          HistoryStripPanel* gone = leaving.get();
          if (gone == nullptr) return;
          gone->hideBgView();
          const auto menu = self.lock();
          // The slot is cleared only if it still holds this strip, so a strip shown during the
          // slide is not lost.
          if (menu && (*menu)->m_historyStrip.get() == gone) (*menu)->m_historyStrip.reset();
          gone->removeFromSuperview();
        });
  }
  // The top tool bar panel is shown even when no strip was up.
  showTopToolBarPanel();
}

void EditingRootMenu::onHistoryBgTap() {
  checkMainThread();
  // A background tap first reports the side menu with false, then closes the strip the same way
  // Done does.
  onSideMenuNotificationCame(false);
  hideiPhoneHistory();
}

void EditingRootMenu::onHistoryDoneBtnPressed() {
  checkMainThread();
  hideiPhoneHistory();
}
