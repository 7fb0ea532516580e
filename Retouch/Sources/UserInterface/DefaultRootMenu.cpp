// The root menu that stands in until the full one with its panels is installed.
#include "Retouch/Sources/UserInterface/DefaultRootMenu.h"

#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/DeviceProfile.h"
#include "platform/ui/View.h"

DefaultRootMenu::DefaultRootMenu(RetouchViewControllerDelegate& delegate) : m_delegate(delegate) {
  // The top bar is taller on 5.5-inch displays, 47 points instead of 44.
  const double height = SysInfo::is5_5InchDisplay() ? KTopBarHeight5_5Inch : KTopBarHeight;
  // The menu owns this toolbar view, sized to the full screen width. Callers only borrow it
  // through getToolbarView.
  m_toolbar = std::make_unique<ui::View>(ui::Rect(0, 0, platform::DeviceProfile::current().screenWidth, height));
}

DefaultRootMenu::~DefaultRootMenu() = default;

// This call is only recorded, so a test can check it happened.
void DefaultRootMenu::handleTwoFingersDoubleTap() { record("handleTwoFingersDoubleTap"); }

void DefaultRootMenu::processImage() { m_delegate.startRetouching(); }

ui::View* DefaultRootMenu::getToolbarView() { return m_toolbar.get(); }

// Both answers are fixed and do not depend on any installed panel.
float DefaultRootMenu::getCurrentBottomPanelHeight() { return KBottomBarHeight; }

int DefaultRootMenu::getHistoryImageMaxWidth() { return KHistoryImageMaxWidth; }

std::vector<std::string> DefaultRootMenu::calls() const {
  // The list is copied while the lock is held, so the caller gets a snapshot that later calls do
  // not change.
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_calls;
}

void DefaultRootMenu::record(const char* call) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_calls.emplace_back(call);
}
