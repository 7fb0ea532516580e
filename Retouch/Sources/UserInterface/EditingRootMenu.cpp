// The root menu's life: its furniture built over the editing screen's view, its observers, and
// what it leaves behind when it goes.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <memory>
#include <utility>

#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/UserInterface/EditingRootMenuTransientViews.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "Retouch/UIMenu/CreatorlessMenus/ApplyMenu.h"
#include "algotest/algotest/algotest_assert.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/ui/View.h"

namespace {

// Flexible width and top margin: the strip stays at the bottom of the root view.
constexpr unsigned kEditingRootMenuBottomContainerAutoresizing = 10;

}  // namespace

EditingRootMenu::EditingRootMenu()
    : m_transientViews(std::make_unique<EditingRootMenuTransientViews>(*this)), m_isExtension(isExtensionBuild()) {}

// The root menu may go before the process does (a test, the plug-in after each photo): nothing
// it scheduled or observes may reach it afterwards. The plug-in's root view outlives it, so its
// furniture leaves with it; the animations of those views end and their completions, which hold
// no root menu, still run and bring the animation count back.
EditingRootMenu::~EditingRootMenu() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
  if (m_isExtension) removeFurnitureFromRootView();
}

void EditingRootMenu::checkMainThread() const {
  ALGOTEST_ASSERT(!platform::RunLoop::hasMain() || platform::RunLoop::isMainThread());
}

void EditingRootMenu::performInEngineScope(const char* what, std::function<void()> work) {
  if (m_delegate != nullptr) m_delegate->performInEngineScope(what, std::move(work));
}

void EditingRootMenu::initRootMenuWithView(ui::View& view, RetouchViewControllerDelegate& delegate) {
  checkMainThread();
  m_delegate = &delegate;
  m_rootMenuView = &view;
  m_rootMenuViewAlive = view.lifetime();
  m_isApplyCancelBtnPressed = false;
  if (m_isExtension) readExtensionTopBarHeight();
  createBottomContainerView();
  initMainScreenControls();
  createInfoPanel();
  if (!m_isExtension) addNotificationObservers();
}

void EditingRootMenu::createBottomContainerView() {
  const ui::Rect root = m_rootMenuView->frame();
  auto container = std::make_unique<BottomContainerView>(
      ui::Rect(0, root.size.height - KBottomContainerHeight, root.size.width,
               KBottomContainerHeight));
  container->setAutoresizingMask(kEditingRootMenuBottomContainerAutoresizing);
  m_bottomContainerView = static_cast<BottomContainerView*>(m_rootMenuView->addSubview(std::move(container)));
}

// The work-panel and top-panel presses are observed but need nothing of the root menu.
void EditingRootMenu::addNotificationObservers() {
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, KOpenedNewImageFromCameraGalleryNotification,
                     [this](const platform::Notification&) { hideAdditionalControls(); });
}

ui::View* EditingRootMenu::getParentView() { return m_rootMenuView; }

ui::Rect EditingRootMenu::getParentViewFrame() { return m_rootMenuView ? m_rootMenuView->frame() : ui::Rect(); }

ui::Rect EditingRootMenu::getBottomMenuFrame() {
  return m_bottomContainerView ? m_bottomContainerView->frame() : ui::Rect();
}

float EditingRootMenu::getCurrentBottomPanelHeight() {
  return m_bottomContainerView ? m_bottomContainerView->getCurrentHeight() : 0;
}

ui::Size EditingRootMenu::getMainMenuBtnsFrame() {
  if (m_bottomContainerView == nullptr) return {};
  return {m_bottomContainerView->getMainMenuBtnsTotalWidth(), m_bottomContainerView->frame().size.height};
}

ui::View* EditingRootMenu::getWorkPanel() { return m_workView; }

void EditingRootMenu::updateWorkPanelSize(const ui::Size& size, bool) {
  checkMainThread();
  if (m_workView == nullptr) return;
  const double rootHeight = m_rootMenuView ? m_rootMenuView->frame().size.height : 0;
  m_workView->setFrame({0, rootHeight - size.height, size.width, size.height});
}

ui::View* EditingRootMenu::getCurrentWorkView() {
  return m_bottomContainerView ? m_bottomContainerView->getWorkView() : nullptr;
}

// The plug-in's bottom container keeps its buttons.
void EditingRootMenu::resetBottomContainerBtns() {
  checkMainThread();
  if (m_bottomContainerView && !m_isExtension) m_bottomContainerView->resetMainMenuButtons();
}
