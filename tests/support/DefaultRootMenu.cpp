// The recording root menu of the tests.
#include "tests/support/DefaultRootMenu.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace {

// ("setUndoEnabled", {"1"}) gives "setUndoEnabled:1"; more arguments are comma-separated, and none
// leaves the name with a trailing colon.
std::string withArguments(const char* name, std::initializer_list<std::string> arguments) {
  std::string call = std::string(name) + ":";
  const char* separator = "";
  for (const std::string& argument : arguments) {
    call += separator + argument;
    separator = ",";
  }
  return call;
}

// %g: 47 becomes "47", 0.5 "0.5", a bool "0" or "1"; six significant digits, so 1234567 becomes
// "1.23457e+06".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// Delegates to the default constructor so that the toolbar is built first, then keeps the
// delegate.
DefaultRootMenu::DefaultRootMenu(RetouchViewControllerDelegate& delegate) : DefaultRootMenu() { m_delegate = &delegate; }

DefaultRootMenu::DefaultRootMenu() {
  // The height is chosen from the display; the width is the device profile's screen width at
  // construction and is not updated afterwards.
  const double height = SysInfo::is5_5InchDisplay() ? KTopBarHeight5_5Inch : KTopBarHeight;
  m_toolbar = std::make_unique<ui::View>(ui::Rect(0, 0, platform::DeviceProfile::current().screenWidth, height));
}

DefaultRootMenu::~DefaultRootMenu() = default;

void DefaultRootMenu::handleTwoFingersDoubleTap() { record("handleTwoFingersDoubleTap"); }

void DefaultRootMenu::processImage() {
  // Not recorded; without a delegate nothing happens.
  if (m_delegate) m_delegate->startRetouching();
}

ui::View* DefaultRootMenu::getToolbarView() { return m_toolbar.get(); }

float DefaultRootMenu::getCurrentBottomPanelHeight() { return KBottomBarHeight; }

int DefaultRootMenu::getHistoryImageMaxWidth() { return KHistoryImageMaxWidth; }

void DefaultRootMenu::initRootMenuWithView(ui::View& view, RetouchViewControllerDelegate& delegate) {
  // Replaces any delegate given at construction.
  m_delegate = &delegate;
  m_parentView = &view;
  record("initRootMenuWithView");
}

ui::Size DefaultRootMenu::getMainMenuBtnsFrame() {
  return {platform::DeviceProfile::current().screenWidth, KBottomBarHeight};
}

void DefaultRootMenu::setNewImageTopMargin(int top, int right, int bottom, int left) {
  record(withArguments("setNewImageTopMargin", {number(top), number(right), number(bottom), number(left)}));
}

void DefaultRootMenu::resetBottomContainerBtns() { record("resetBottomContainerBtns"); }

void DefaultRootMenu::updateControlsOnRotateToFitWindowSize(const ui::Size& size) {
  record(withArguments("updateControlsOnRotateToFitWindowSize", {number(size.width), number(size.height)}));
}

void DefaultRootMenu::showProgressViewWithTitle(const std::string& title, const std::string& value, int type,
                                       int parentViewType) {
  record(withArguments("showProgressViewWithTitle", {title, value, number(type), number(parentViewType)}));
}

void DefaultRootMenu::hideProgressView() {
  // A hidden wait can no longer be cancelled: pressWaitCancel answers false afterwards.
  m_waitCancel = nullptr;
  record("hideProgressView");
}

void DefaultRootMenu::offerProgressCancel(std::function<void()> onCancel) {
  // Replaces any earlier offer.
  m_waitCancel = std::move(onCancel);
  record("offerProgressCancel");
}

bool DefaultRootMenu::pressWaitCancel() {
  // Taken and cleared before the call, so each offer runs at most once, and a cancel that offers a
  // new one while running keeps the new one.
  const std::function<void()> cancel = std::exchange(m_waitCancel, nullptr);
  if (!cancel) return false;
  cancel();
  return true;
}

void DefaultRootMenu::setProgressValue(double value) { record(withArguments("setProgressValue", {number(value)})); }

void DefaultRootMenu::showInfoViewWithTitle(const std::string& title, const std::string& value, int infoType) {
  record(withArguments("showInfoViewWithTitle", {title, value, number(infoType)}));
}

void DefaultRootMenu::hideAdditionalControls() { record("hideAdditionalControls"); }

void DefaultRootMenu::handleOneFingerMove() { record("handleOneFingerMove"); }

void DefaultRootMenu::handleFinishDrawing() { record("handleFinishDrawing"); }

void DefaultRootMenu::handleActiveMenuChangingTo(int menu) {
  record(withArguments("handleActiveMenuChangingTo", {number(menu)}));
}

void DefaultRootMenu::handleActiveMenuChanged() { record("handleActiveMenuChanged"); }

void DefaultRootMenu::onApplyChangesFinished() { record("onApplyChangesFinished"); }

void DefaultRootMenu::onNewImageLoaded() { record("onNewImageLoaded"); }

void DefaultRootMenu::handleRetouchFinished() { record("handleRetouchFinished"); }

void DefaultRootMenu::setUndoEnabled(bool enabled) { record(withArguments("setUndoEnabled", {number(enabled)})); }

void DefaultRootMenu::setRedoEnabled(bool enabled) { record(withArguments("setRedoEnabled", {number(enabled)})); }

void DefaultRootMenu::onEditToolChanged(int editTool, int brushSize) {
  record(withArguments("onEditToolChanged", {number(editTool), number(brushSize)}));
}

void DefaultRootMenu::hideSettingsPanelIfVisible() { record("hideSettingsPanelIfVisible"); }

ui::View* DefaultRootMenu::getParentView() { return m_parentView; }

// The zero rectangle before initRootMenuWithView.
ui::Rect DefaultRootMenu::getParentViewFrame() { return m_parentView ? m_parentView->frame() : ui::Rect(); }

void DefaultRootMenu::onTopToolbarBtnsPressediPad(int tag) {
  record(withArguments("onTopToolbarBtnsPressediPad", {number(tag)}));
}

void DefaultRootMenu::onSideMenuNotificationCame(bool visible) {
  record(withArguments("onSideMenuNotificationCame", {number(visible)}));
}

void DefaultRootMenu::setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType,
                                         const std::string& title) {
  // The pointer is recorded only by whether it is present.
  record(withArguments("setCurrentToolMenu", {menu ? "menu" : "null", number(menuId), number(bottomMenuType), title}));
}

void DefaultRootMenu::mainMenuBtnPressedWithType(int type, int parameterId, bool buttonState,
                                                 const ui::Rect& activeBtnFrame) {
  record(withArguments("mainMenuBtnPressedWithType",
                       {number(type), number(parameterId), number(buttonState), number(activeBtnFrame.origin.x),
                        number(activeBtnFrame.origin.y), number(activeBtnFrame.size.width),
                        number(activeBtnFrame.size.height)}));
}

void DefaultRootMenu::setNewGlTool(int tool) { record(withArguments("setNewGlTool", {number(tool)})); }

ui::View* DefaultRootMenu::getWorkPanel() { return nullptr; }

void DefaultRootMenu::updateWorkPanelSize(const ui::Size& size, bool portrait) {
  record(withArguments("updateWorkPanelSize", {number(size.width), number(size.height), number(portrait)}));
}

bool DefaultRootMenu::isIPadSettingsPanelVisible() { return false; }

void DefaultRootMenu::hideiPadBrushSettingsPanel() { record("hideiPadBrushSettingsPanel"); }

void DefaultRootMenu::onApplyButtonPressed() { record("onApplyButtonPressed"); }

void DefaultRootMenu::onCancelButtonPressed() { record("onCancelButtonPressed"); }

bool DefaultRootMenu::isBrushSettingsPanelVisible() { return false; }

void DefaultRootMenu::showBrushSettingsPanelWithParameters(int count, int panelType, const std::string& title,
                                                           bool bgView) {
  record(withArguments("showBrushSettingsPanelWithParameters", {number(count), number(panelType), title, number(bgView)}));
}

void DefaultRootMenu::setCurrentBrushSettingsValues(const std::vector<float>& values) {
  // Built by hand because the values come as a vector; an empty one records
  // "setCurrentBrushSettingsValues:".
  std::string call = "setCurrentBrushSettingsValues:";
  const char* separator = "";
  for (const float value : values) {
    call += separator;
    call += number(value);
    separator = ",";
  }
  record(std::move(call));
}

void DefaultRootMenu::showQuickHintWithText(const std::string& text) {
  record(withArguments("showQuickHintWithText", {text}));
}

ui::View* DefaultRootMenu::getCurrentWorkView() { return nullptr; }

// The work is neither run nor recorded.
void DefaultRootMenu::performInEngineScope(const char*, std::function<void()>) {}

void DefaultRootMenu::revertToHistoryItemFromPanel(int index) {
  record(withArguments("revertToHistoryItemFromPanel", {number(index)}));
}

void DefaultRootMenu::onHistoryBgTap() { record("onHistoryBgTap"); }

void DefaultRootMenu::onHistoryDoneBtnPressed() { record("onHistoryDoneBtnPressed"); }

void DefaultRootMenu::setCurrentSubmenu(int submenu) { record(withArguments("setCurrentSubmenu", {number(submenu)})); }

int DefaultRootMenu::getCurrentToolType() const { return m_currentToolType; }

void DefaultRootMenu::setCurrentToolType(int tool) {
  // Stored so that getCurrentToolType answers it, then recorded.
  m_currentToolType = tool;
  record(withArguments("setCurrentToolType", {number(tool)}));
}

ui::Rect DefaultRootMenu::getMainMenuActiveBtnFrame() { return {}; }

void DefaultRootMenu::onSubMenuButtonPressed(ui::Button& button) {
  // The tag and the title label's text at the time of the call.
  record(withArguments("onSubMenuButtonPressed", {number(button.tag()), button.titleLabel().text()}));
}

void DefaultRootMenu::animateTriangleOnPosition(const ui::Rect& frame, int animationType) {
  record(withArguments("animateTriangleOnPosition", {number(frame.origin.x), number(frame.origin.y),
                                                      number(frame.size.width), number(frame.size.height),
                                                      number(animationType)}));
}

void DefaultRootMenu::hideTriangle() { record("hideTriangle"); }

void DefaultRootMenu::updateTrianglePositionForPortrait(bool portrait) {
  record(withArguments("updateTrianglePositionForPortrait", {number(portrait)}));
}

std::vector<std::string> DefaultRootMenu::calls() const {
  // A copy taken under the lock, so that a test can read it while other threads go on recording.
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_calls;
}

void DefaultRootMenu::record(std::string call) {
  // Locked because calls may arrive from other threads while calls() reads the log.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_calls.push_back(std::move(call));
}
