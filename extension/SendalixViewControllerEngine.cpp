// The plug-in's controller as the engine's user interface: wait cursors, notices, drawing, tools and engine calls.
#include "extension/SendalixViewController.h"

#include <cstdio>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "Retouch/Sources/EditingScreen/EngineCalls.h"
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/RunLoop.h"

namespace {

// The root menu's progress view: a spinner with a title.
constexpr int KSendalixProgressTypeSpinner = 2;
constexpr double KSendalixApplyChangesNoticeDelay = 0.2;
// The engine restarts drawing a little after its work, so that the last wait cursor is gone first.
constexpr double KSendalixAnimationStartDelay = 0.5;

std::string sendalixLocalized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

}  // namespace

// ---- Engine calls ----

void SendalixViewController::performInEngineScope(const char* what, std::function<void()> work) {
  _glView->performInScope([this, what, work = std::move(work)] {
    int errorKind = 0;
    if (!callEngine(what, work, errorKind)) endChainAfterError(errorKind);
  });
}

// Behind queued work an answer now would not see the state the user will: nothing is run.
bool SendalixViewController::tryInEngineScope(const char* what, const std::function<void()>& work) {
  if (_glView->pendingScopedWork() > 0) return false;
  OpenGLRetouchView::Scope scope = _glView->tryScope();
  if (!scope) return false;
  int errorKind = 0;
  if (callEngine(what, work, errorKind)) return true;
  scope.release();
  endChainAfterError(errorKind);
  return false;
}

void SendalixViewController::endChainAfterError(int errorKind) {
  _processing = false;
  removeWaitCursor();
  _glView->restartTimer();
  if (errorKind == PEDiskSpaceError().kind())
    showAlert(RetouchViewController::KDiskFullText);
  else if (errorKind == PEUndoFileDamagedError().kind())
    showAlert(RetouchViewController::KCannotBeUndoneText);
  else if (errorKind == PEMemoryError().kind())
    showAlert(RetouchViewController::KNotEnoughMemoryText);
}

void SendalixViewController::showAlert(const std::string& key) { RetouchViewController::presentAlert(*this, key); }

void SendalixViewController::postToMainThread(std::function<void()> step) {
  std::weak_ptr<SendalixViewController*> self = m_self;
  platform::RunLoop::main().performOnMainThread(
      [self, step = std::move(step)] {
        if (self.lock()) step();
      },
      false);
}

// The teardown cancels every perform aimed at the controller.
void SendalixViewController::performAfterDelay(const char* name, double delay, std::function<void()> step) {
  platform::RunLoop::main().performAfterDelay({this, name, {}}, delay, std::move(step));
}

// ---- Wait cursors and notices ----

void SendalixViewController::displayWaitCursorWithTitle(const std::string& title, int parentViewType) {
  RootMenu::rootMenu().showProgressViewWithTitle(title, "0", KSendalixProgressTypeSpinner, parentViewType);
}

void SendalixViewController::displayProcessingWaitCursor() {
  blockAutoRotate();
  displayWaitCursorWithTitle(sendalixLocalized("Processing..."), 0);
}

void SendalixViewController::removeWaitCursor() {
  unblockAutoRotate();
  RootMenu::rootMenu().hideProgressView();
}

void SendalixViewController::notifyProgress(double progress) { RootMenu::rootMenu().setProgressValue(progress); }

// The engine may report a zoom from a job; the notice shows on the main thread.
void SendalixViewController::notifyZoomChanged() {
  _glView->performInScope([this] {
    postToMainThread([this, text = zoomText(getPhotoEditor()->getZoom())] { displayInfoText(text); });
  });
}

std::string SendalixViewController::zoomText(float zoom) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f%%", zoom * 100);
  return text;
}

void SendalixViewController::displayInfoText(const std::string& text) {
  const bool pad = SysInfo::sharedInfo().deviceProfile().isPad();
  RootMenu::rootMenu().showInfoViewWithTitle(pad ? "" : sendalixLocalized("Zoom"), text, 0);
}

void SendalixViewController::onChangeNotSavedDiskFull() { showAlert(RetouchViewController::KDiskFullText); }

void SendalixViewController::onChangeCannotBeUndone() { showAlert(RetouchViewController::KCannotBeUndoneText); }

// ---- Drawing and tools ----

void SendalixViewController::hideWorkPanelsOnStartDraw() { RootMenu::rootMenu().handleOneFingerMove(); }

void SendalixViewController::handleOnFinishDrawing() { RootMenu::rootMenu().handleFinishDrawing(); }

void SendalixViewController::updateSlidersMaxSize() { RootMenu::rootMenu().handleFinishDrawing(); }

// These come on whatever thread runs the engine (a background action's, too); they reach the root
// menu on the main thread in the order they were made.
void SendalixViewController::setUndoEnabled(bool enabled) {
  toRootMenu([enabled](RootMenu& menu) { menu.setUndoEnabled(enabled); });
}

void SendalixViewController::setRedoEnabled(bool enabled) {
  toRootMenu([enabled](RootMenu& menu) { menu.setRedoEnabled(enabled); });
}

void SendalixViewController::onEditToolChanged(int editTool, int brushSize) {
  toRootMenu([editTool, brushSize](RootMenu& menu) { menu.onEditToolChanged(editTool, brushSize); });
}

void SendalixViewController::onApplyChangesFinished() {
  postToMainThread([this] {
    performAfterDelay("onApplyChangesFinished", KSendalixApplyChangesNoticeDelay, [] {
      if (RootMenu* menu = RootMenu::installedRootMenu()) menu->onApplyChangesFinished();
    });
  });
}

void SendalixViewController::activeMenuChanged(int menu) {
  _activeMenu = menu;
  toRootMenu([](RootMenu& rootMenu) { rootMenu.handleActiveMenuChanged(); });
}

bool SendalixViewController::canSwitchToMenu(int) { return true; }

// ---- Drawing timer ----

void SendalixViewController::stopAnimation() { _glView->stopAnimation(); }

void SendalixViewController::startAnimation() {
  if (!platform::RunLoop::isMainThread()) return postToMainThread([this] { startAnimation(); });
  performAfterDelay("startAnimationWithDelay", KSendalixAnimationStartDelay, [this] { startAnimationWithDelay(); });
}

void SendalixViewController::startAnimationWithDelay() {
  if (!_glView->isApplicationInBackground()) _glView->startAnimation();
}

// ---- The photo's provider ----

std::shared_ptr<ImageProvider> SendalixViewController::imageProvider() {
  std::lock_guard<std::mutex> lock(m_providerMutex);
  return _imageProvider;
}

void SendalixViewController::setImageProvider(std::shared_ptr<ImageProvider> provider) {
  // The previous provider is destroyed outside the lock.
  std::shared_ptr<ImageProvider> previous;
  {
    std::lock_guard<std::mutex> lock(m_providerMutex);
    previous = std::exchange(_imageProvider, std::move(provider));
  }
}
