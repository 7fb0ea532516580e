// The base of the tablet's side panels.
#include "Retouch/Sources/Controls/SideMenuView.h"

#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ReleaseViewLater.h"

SideMenuView::SideMenuView(const ui::Rect& frame, std::string notificationName)
    : ui::View(frame), m_notificationName(std::move(notificationName)) {
  // The centre takes an empty name as every notification's.
  if (m_notificationName.empty()) return;
  // The handler holds this panel; the destructor removes the observer.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, m_notificationName,
      [this](const platform::Notification& notification) { useNotificationWithString(notification); });
}

// Unnamed: m_notificationName stays empty, so postNotificationWithFlag returns at once and no
// observer is added.
SideMenuView::SideMenuView(const ui::Rect& frame, const ui::Rect& backgroundFrame) : ui::View(backgroundFrame) {
  m_mainView = addSubview(std::make_unique<ui::View>(frame));
}

// The observer goes first so that no notification reaches a panel being destroyed; then the cover
// comes off.
SideMenuView::~SideMenuView() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  hideBgView();
}

void SideMenuView::postNotificationWithFlag(bool shown) {
  if (m_notificationName.empty()) return;
  platform::PropertyList userInfo = platform::PropertyList::dictionary();
  userInfo.set(KShowSideMenuKey, platform::PropertyList::boolean(shown));
  platform::NotificationCenter::defaultCenter().post(m_notificationName, nullptr, std::move(userInfo));
}

// m_visible is set before the post, so a handler that reads isVisible sees the new state.
void SideMenuView::showSideMenu() {
  showBgView();
  m_visible = true;
  postNotificationWithFlag(true);
}

// Hiding first keeps one cover at most; with no parent view, m_bgView stays null and nothing dims.
void SideMenuView::showBgView() {
  hideBgView();
  RootMenu& rootMenu = RootMenu::rootMenu();
  ui::View* parent = rootMenu.getParentView();
  if (!parent) return;

  // The cover spans the parent's frame and resizes with it.
  auto cover = std::make_unique<ui::View>(rootMenu.getParentViewFrame());
  cover->setBackgroundColor(ui::Color::black().withAlpha(KCoverAlpha));
  cover->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  // The tap may come after this panel is gone, or to a cover already replaced.
  cover->addGestureRecognizer(std::make_unique<ui::TapGestureRecognizer>(
      [this, panelAlive = lifetime()](ui::GestureRecognizer& tap) {
        // A tap on a cover that has since been replaced matches no m_bgView and is ignored.
        if (!panelAlive.expired() && tap.view() == m_bgView) onTapGesture();
      }));

  const ui::View* toolbar = rootMenu.getToolbarView();
  // Without the toolbar among the parent's subviews the cover dims everything the parent shows.
  m_bgView = toolbar && toolbar->superview() == parent ? parent->insertSubviewBelow(std::move(cover), toolbar)
                                                       : parent->addSubview(std::move(cover));
  // Recorded so that hideBgView can tell whether the parent has already destroyed the cover.
  m_bgViewLifetime = m_bgView->lifetime();
}

// m_bgView is cleared first. This can run from inside the cover's own tap handler (tap, then
// onTapGesture, then hideSideMenu), so the removed cover goes to releaseViewLater and is not
// destroyed during its own callback.
void SideMenuView::hideBgView() {
  ui::View* cover = m_bgView;
  m_bgView = nullptr;
  if (!cover || m_bgViewLifetime.expired()) return;
  ui::releaseViewLater(cover->removeFromSuperview());
}

void SideMenuView::hideSideMenu() {
  hideBgView();
  m_visible = false;
  postNotificationWithFlag(false);
}

void SideMenuView::hideManuallySideMenu() { onTapGesture(); }

// Hides first, then tells the root menu which toolbar button this panel belongs to.
void SideMenuView::onTapGesture() {
  hideSideMenu();
  RootMenu::rootMenu().onTopToolbarBtnsPressediPad(m_panelType);
}

// Every post under this name reaches the root menu, including this panel's own.
void SideMenuView::useNotificationWithString(const platform::Notification& notification) {
  RootMenu::rootMenu().onSideMenuNotificationCame(notification.userInfo[KShowSideMenuKey].boolValue());
}
