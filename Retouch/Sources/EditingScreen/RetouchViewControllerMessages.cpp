// The editing screen's answers to the engine's user interface, its wait cursors, alerts and engine calls.
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"

#include <cstdio>
#include <utility>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "Retouch/Sources/EditingScreen/EditingScreenHost.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/Bundle.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/RunLoop.h"
#include "platform/ui/AlertController.h"

namespace {

// The root menu's progress view: a spinner with a title.
constexpr int KProgressTypeSpinner = 2;
constexpr double KApplyChangesNoticeDelay = 0.2;
const int KPEDiskSpaceErrorKind = PEDiskSpaceError().kind();
const int KPEMemoryErrorKind = PEMemoryError().kind();
const int KPEUndoFileDamagedErrorKind = PEUndoFileDamagedError().kind();

std::string localized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

}  // namespace

// ---- Engine calls ----

// Before the GL start-up the engine has no display to measure margins or draw on: the work waits
// for it, in order.
void RetouchViewController::performInEngineScope(const char* what, std::function<void()> work) {
  if (!m_openGLInitializationFinished) {
    m_engineWorkBeforeGL.push_back({what, std::move(work)});
    return;
  }
  performInViewScope(what, std::move(work));
}

// Before the GL start-up finished, or behind queued work, an answer now would not see the state
// the user will: nothing is run.
bool RetouchViewController::tryInEngineScope(const char* what, const std::function<void()>& work) {
  if (!m_openGLInitializationFinished || m_retouchView->pendingScopedWork() > 0) return false;
  OpenGLRetouchView::Scope scope = m_retouchView->tryScope();
  if (!scope) return false;
  int errorKind = 0;
  if (callEngine(what, work, errorKind)) return true;
  scope.release();
  endChainAfterError(errorKind, ChainKind::Editing);
  return false;
}

void RetouchViewController::performInViewScope(const char* what, std::function<void()> work, ChainKind kind) {
  m_retouchView->performInScope([this, what, work = std::move(work), kind] {
    int errorKind = 0;
    if (!callEngine(what, work, errorKind)) endChainAfterError(errorKind, kind);
  });
}

void RetouchViewController::endChainAfterError(int errorKind, ChainKind kind) {
  removeWaitCursor();
  m_retouchView->restartTimer();
  if (errorKind == KPEDiskSpaceErrorKind)
    showAlert(KDiskFullText);
  else if (errorKind == KPEUndoFileDamagedErrorKind)
    showAlert(KCannotBeUndoneText);
  else if (errorKind == KPictureTooLargeKind)
    showAlert(ImageProvider::KImageTooLargeText);
  else if (kind == ChainKind::Opening)
    showAlert(KCannotOpenText);
  else
    onEngineFailure(errorKind);
}

void RetouchViewController::onEngineFailure(int errorKind) {
  if (errorKind == KPEMemoryErrorKind) showAlert(KNotEnoughMemoryText);
}

void RetouchViewController::postToMainThread(std::function<void()> step) {
  std::weak_ptr<RetouchViewController*> self = m_self;
  platform::RunLoop::main().performOnMainThread(
      [self, step = std::move(step)] {
        if (self.lock()) step();
      },
      false);
}

void RetouchViewController::showAlert(const std::string& key) { showAlert("", localized(key)); }

void RetouchViewController::showAlert(const std::string& title, const std::string& message) {
  // A chain may end after the screen left the stack: its alert goes where the user looks now,
  // never onto a screen that would show it only when pushed again.
  ui::ViewController* visible = m_host.visibleViewController();
  presentAlert(visible != nullptr ? *visible : *this, title, message);
}

void RetouchViewController::showAlert(std::unique_ptr<ui::AlertController> alert) {
  ui::ViewController* visible = m_host.visibleViewController();
  presentAlert(visible != nullptr ? *visible : *this, std::move(alert));
}

void RetouchViewController::presentAlert(ui::ViewController& presenter, const std::string& key) {
  presentAlert(presenter, "", localized(key));
}

void RetouchViewController::presentAlert(ui::ViewController& presenter, const std::string& title,
                                         const std::string& message) {
  auto alert = std::make_unique<ui::AlertController>(title, message, ui::AlertControllerStyle::Alert);
  alert->addAction({localized("OK"), ui::AlertActionStyle::Default, {}});
  presentAlert(presenter, std::move(alert));
}

void RetouchViewController::presentAlert(ui::ViewController& presenter, std::unique_ptr<ui::AlertController> alert) {
  if (presenter.presentedViewController() != nullptr) {
    ALGOTEST_LOG_ERROR("Alert not shown, another screen is presented: %s", alert->message().c_str());
    return;
  }
  presenter.presentViewController(std::move(alert), true);
}

// ---- Wait cursors ----

void RetouchViewController::displayWaitCursorWithTitle(const std::string& title, int parentViewType) {
  RootMenu::rootMenu().showProgressViewWithTitle(title, "0", KProgressTypeSpinner, parentViewType);
}

void RetouchViewController::displayProcessingWaitCursor() {
  blockAutoRotate();
  displayWaitCursorWithTitle(localized("Processing..."), 0);
}

void RetouchViewController::displayOpeningWaitCursor() {
  blockAutoRotate();
  displayWaitCursorWithTitle(localized("Loading..."), 0);
}

void RetouchViewController::removeWaitCursor() {
  unblockAutoRotate();
  UndoDataManager::accelerateSave();
  RootMenu::rootMenu().hideProgressView();
}

void RetouchViewController::displayRenderMessage() {
  blockAutoRotate();
  RootMenu::rootMenu().showProgressViewWithTitle(localized("Processing..."), "0", KProgressTypeSpinner, 0);
}

void RetouchViewController::removeRenderMessage() {
  RootMenu::rootMenu().hideProgressView();
  unblockAutoRotate();
}

void RetouchViewController::displayInfoText(const std::string& text) {
  const bool pad = SysInfo::sharedInfo().deviceProfile().isPad();
  RootMenu::rootMenu().showInfoViewWithTitle(pad ? "" : localized("Zoom"), text, 0);
}

// ---- The engine's user interface ----

// The engine reports these on whatever thread runs it: a job's during a history revert or a
// session restore. They reach the root menu on the main thread in the order they were made, in
// one queue with the menu bridges' registrations (which the same switches cause), and a job never
// waits for them.
void RetouchViewController::setUndoEnabled(bool enabled) {
  toRootMenu([enabled](RootMenu& menu) { menu.setUndoEnabled(enabled); });
}

void RetouchViewController::setRedoEnabled(bool enabled) {
  toRootMenu([enabled](RootMenu& menu) { menu.setRedoEnabled(enabled); });
}

void RetouchViewController::onEditToolChanged(int editTool, int brushSize) {
  toRootMenu([editTool, brushSize](RootMenu& menu) { menu.onEditToolChanged(editTool, brushSize); });
}

bool RetouchViewController::canSwitchToMenu(int menu) {
  toRootMenu([menu](RootMenu& rootMenu) { rootMenu.handleActiveMenuChangingTo(menu); });
  return true;
}

void RetouchViewController::activeMenuChanged(int menu) {
  m_activeMenu = menu;
  toRootMenu([](RootMenu& rootMenu) { rootMenu.handleActiveMenuChanged(); });
}

void RetouchViewController::onApplyChangesFinished() {
  platform::RunLoop::main().performOnMainThread(
      [] {
        platform::RunLoop::main().performAfterDelay({nullptr, "onApplyChangesFinished", {}}, KApplyChangesNoticeDelay,
                                                    [] { RootMenu::rootMenu().onApplyChangesFinished(); });
      },
      false);
}

void RetouchViewController::updateSlidersMaxSize() { RootMenu::rootMenu().handleFinishDrawing(); }

void RetouchViewController::notifyZoomChanged() {
  performInViewScope("reading the zoom", [this] {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", getPhotoEditor()->getZoom() * 100);
    displayInfoText(text);
  });
}

void RetouchViewController::setImageOpenedState(bool opened) {
  m_imageWasOpened = opened;
  if (m_quickActionHook) m_quickActionHook(opened);
}

void RetouchViewController::hideWorkPanelsOnStartDraw() { RootMenu::rootMenu().handleOneFingerMove(); }

void RetouchViewController::handleOnFinishDrawing() {
  RootMenu::rootMenu().handleFinishDrawing();
  UndoDataManager::accelerateSave();
}

void RetouchViewController::notifyProgress(double progress) { RootMenu::rootMenu().setProgressValue(progress); }

void RetouchViewController::startAnimation() { m_retouchView->restartTimer(); }

void RetouchViewController::stopAnimation() { m_retouchView->stopAnimation(); }

void RetouchViewController::onChangeNotSavedDiskFull() { showAlert(KDiskFullText); }

void RetouchViewController::onChangeCannotBeUndone() { showAlert(KCannotBeUndoneText); }

std::shared_ptr<ImageProvider> RetouchViewController::imageProvider() {
  std::lock_guard<std::mutex> lock(m_providerMutex);
  return m_imageProvider;
}

void RetouchViewController::setImageProvider(std::shared_ptr<ImageProvider> provider) {
  if (provider) provider->setSavingDelegate(this);
  // The previous provider is destroyed outside the lock.
  std::shared_ptr<ImageProvider> previous;
  {
    std::lock_guard<std::mutex> lock(m_providerMutex);
    previous = std::exchange(m_imageProvider, std::move(provider));
  }
}

void RetouchViewController::openingImageWithProgress(int progress) {
  // A cancelled opening may be splitting still: its wait, ending, shows no more of it.
  if (m_openingOnScreen && m_openingOnScreen->raised()) return;
  RootMenu::rootMenu().setProgressValue(progress / 100.0);
}

void RetouchViewController::savingImageWithProgress(int progress) {
  RootMenu::rootMenu().setProgressValue(progress / 100.0);
}
