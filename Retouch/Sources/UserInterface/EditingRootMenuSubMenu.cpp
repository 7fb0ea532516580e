// The sub-menu path: a sub-menu button's work view slid up over the root view with the phone's
// work toolbar in the top bar. No screen makes a sub-menu container, whose presses lead here, nor
// a main menu of the root menu's own, so there is no active main-menu button and no pointer
// triangle to move.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <memory>

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace {

// Flexible side and top margins; the tablet's also a flexible width.
constexpr unsigned kEditingRootMenuSubMenuWorkViewAutoresizing = ui::kAutoresizingFlexibleLeftMargin |
                                                                  ui::kAutoresizingFlexibleRightMargin |
                                                                  ui::kAutoresizingFlexibleTopMargin;
constexpr unsigned kEditingRootMenuSubMenuWorkViewAutoresizingPad =
    kEditingRootMenuSubMenuWorkViewAutoresizing | ui::kAutoresizingFlexibleWidth;
// Screens of a larger scale lay the tool menu out for the root view before the slide.
constexpr double kEditingRootMenuSubMenuLargeScale = 2.9;
constexpr double kEditingRootMenuSubMenuSlideDuration = 0.3;
constexpr double kEditingRootMenuWorkToolbarFadeDuration = 0.3;
constexpr double kEditingRootMenuWorkToolbarFadeInDelay = 0.1;
// A work toolbar that was shown over more than the opened photo enables its history commands.
constexpr int kEditingRootMenuWorkToolbarHistoryItems = 2;

bool editingRootMenuIsWorkToolbarTag(int tag) {
  return tag == TopToolBarView::kPhoneToolbarType || tag == TopToolBarView::kTabletToolbarType;
}

}  // namespace

void EditingRootMenu::setCurrentSubmenu(int submenu) {
  checkMainThread();
  m_currentSubmenu = submenu;
}

ui::Rect EditingRootMenu::getMainMenuActiveBtnFrame() { return {}; }

void EditingRootMenu::onSubMenuButtonPressed(ui::Button& button) {
  checkMainThread();
  if (m_currentSubmenu == KSubmenuExtras) {
    setCurrenGLExtrasToolWithType(button.tag());
    return;
  }
  // Only for the menu of the tool the user chose.
  if (m_toolMenu == nullptr || m_newTool != m_currentTool || m_rootMenuView == nullptr) return;
  m_toolMenu->onSubMenuButtonPressed(&button);
  if (std::unique_ptr<ui::View> workView = m_toolMenu->createWorkViewWithTitle(button.currentTitle(), button.tag())) {
    const platform::DeviceProfile& device = SysInfo::sharedInfo().deviceProfile();
    const bool pad = device.isPad();
    workView->setAutoresizingMask(pad ? kEditingRootMenuSubMenuWorkViewAutoresizingPad
                                      : kEditingRootMenuSubMenuWorkViewAutoresizing);
    const ui::Size root = m_rootMenuView->frame().size;
    if (device.scale > kEditingRootMenuSubMenuLargeScale) {
      m_toolMenu->fitScreenWithSize(root);
      ui::Rect below = workView->frame();
      below.origin.y = root.height;
      workView->setFrame(below);
    }
    ui::View* view = m_rootMenuView->addSubview(std::move(workView));
    m_workView = view;
    m_subMenuWorkView.set(view, view->lifetime());
    animateCounted(kEditingRootMenuSubMenuSlideDuration, 0, ui::kAnimationOptionCurveEaseOut, [view, root] {
      ui::Rect frame = view->frame();
      frame.origin.y = root.height - frame.size.height;
      view->setFrame(frame);
    });
  }
  showToolBarWithType(TopToolBarView::kTabletToolbarType);
}

void EditingRootMenu::showToolBarWithType(int type) {
  checkMainThread();
  if (SysInfo::sharedInfo().deviceProfile().isPad() || m_topToolbarView == nullptr) return;
  ui::View* container = m_topToolbarView;
  for (const auto& subview : container->subviews()) {
    if (!editingRootMenuIsWorkToolbarTag(subview->tag())) continue;
    ui::View* leaving = subview.get();
    // On its way out: a later swap finds the bar that replaces it.
    leaving->setTag(0);
    std::weak_ptr<const void> alive = leaving->lifetime();
    ui::View::animate(kEditingRootMenuWorkToolbarFadeDuration, [leaving] { leaving->setAlpha(0); },
                      [leaving, alive](bool) {
                        if (!alive.expired()) leaving->removeFromSuperview();
                      });
    break;
  }
  const int barType = type == TopToolBarView::kPhoneToolbarType ? TopToolBarView::kPhoneToolbarType
                                                                : TopToolBarView::kTabletToolbarType;
  const ui::Size size = container->frame().size;
  // The plug-in's container rests right under the host's bar: its work toolbar takes the top.
  const double y = m_isExtension ? 0 : static_cast<int>((size.height - KWorkToolbarHeight) / 2);
  auto created = std::make_unique<TopToolBarView>(ui::Rect(0, y, size.width, KWorkToolbarHeight), barType,
                                                  m_rootMenuView->frame());
  created->setTag(barType);
  created->setDelegate(this);
  created->setAlpha(m_isExtension ? 1 : 0);
  auto* bar = static_cast<TopToolBarView*>(container->addSubview(std::move(created)));
  m_topToolBar = bar;
  std::weak_ptr<const void> barAlive = bar->lifetime();
  std::weak_ptr<EditingRootMenu*> self = m_self;
  ui::View::animate(
      kEditingRootMenuWorkToolbarFadeDuration, kEditingRootMenuWorkToolbarFadeInDelay, ui::kAnimationOptionCurveEaseOut,
      [bar] { bar->setAlpha(1); },
      [bar, barAlive, self](bool) {
        const auto menu = self.lock();
        if (menu && !barAlive.expired() && (*menu)->getHistoryItemsCount() >= kEditingRootMenuWorkToolbarHistoryItems)
          bar->handleFirstApplyPressed();
      });
}

void EditingRootMenu::animateTriangleOnPosition(const ui::Rect& /*frame*/, int /*animationType*/) {}

void EditingRootMenu::hideTriangle() {}

void EditingRootMenu::updateTrianglePositionForPortrait(bool /*portrait*/) {}
