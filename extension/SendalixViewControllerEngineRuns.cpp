// The plug-in's controller: the object removal run and the engine's background actions, each on a job of its own.
#include "extension/SendalixViewController.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "Retouch/Sources/EditingScreen/EngineCalls.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/TestMarkers.h"

namespace {

// The removal: is something marked, run it, take its result into the picture with an undo step.
constexpr PhotoEditorAction::Action KSendalixActionRemovalPending = 32;
constexpr PhotoEditorAction::Action KSendalixActionRunRemoval = 37;
constexpr PhotoEditorAction::Action KSendalixActionFinishRemoval = 41;
// Long enough for the wait cursor to be drawn before the work starts.
constexpr double KSendalixRemovalStartDelay = 0.01;

void sendalixPerformAction(int action, double x, double y) {
  getPhotoEditor()->doAction(static_cast<PhotoEditorAction::Action>(action), x, y);
}

}  // namespace

// ---- Object removal ----

void SendalixViewController::startRetouching() { onProcessImageSelected(); }

// The press claims the run before anything is queued, so a second quick press finds it taken even
// while the first one's engine question waits for the locks.
void SendalixViewController::onProcessImageSelected() {
  if (_processing.exchange(true)) return;
  performInEngineScope("asking for a marked region", [this] {
    if (getPhotoEditor()->doAction(KSendalixActionRemovalPending, 0, 0) != 0) displayProcessingWaitCursor();
    performAfterDelay("startRetouchAlgorithm", KSendalixRemovalStartDelay, [this] { startRetouchAlgorithm(); });
  });
}

void SendalixViewController::startRetouchAlgorithm() {
  stopAnimation();
  m_jobs.start([this] { processRetouchInBackground(); });
}

void SendalixViewController::processRetouchInBackground() {
  // No scope of its own: the removal tool takes the view's scope for its screen save and region
  // read, and the GL mutex around its tile reads and write-backs, so that frames are drawn and the
  // progress shows while its algorithm runs.
  platform::printTestMarker("removal started");
  int errorKind = 0;
  if (!callEngine("running the removal", [] { getPhotoEditor()->doAction(KSendalixActionRunRemoval, 0, 0); },
                  errorKind)) {
    postToMainThread([this, errorKind] { endChainAfterError(errorKind); });
    return;
  }
  postToMainThread([this] { afterProcessRetouch(); });
}

// The engine restarts drawing and takes the wait cursor away itself once it has the result. The
// removal counts as running until its result is in the picture: a finish that waits for it then
// renders the result.
void SendalixViewController::afterProcessRetouch() {
  performInEngineScope("taking the removal's result", [this] {
    getPhotoEditor()->doAction(KSendalixActionFinishRemoval, 0, 0);
    RootMenu::rootMenu().handleRetouchFinished();
    platform::printTestMarker("removal done");
    _processing = false;
  });
}

// ---- The engine's background actions ----

void SendalixViewController::createNewBackgroundThread(const BackgroundAction& action) {
  m_jobs.start([this, action] { runMethodInBackgroundThread(action); });
}

// No scope: the engine takes the GL mutex itself around its tile reads and write-backs (a tap's
// repair step), so that frames are drawn while its algorithm runs.
void SendalixViewController::runMethodInBackgroundThread(const BackgroundAction& action) {
  int errorKind = 0;
  if (!callEngine("running an action in the background",
                  [&action] { sendalixPerformAction(action.action, action.x, action.y); }, errorKind)) {
    postToMainThread([this, errorKind] { endChainAfterError(errorKind); });
    return;
  }
  if (action.endAction != 0) postToMainThread([this, action] { backgroundThreadEnded(action); });
}

void SendalixViewController::backgroundThreadEnded(const BackgroundAction& action) {
  performInEngineScope("ending an action of the background",
                       [action] { sendalixPerformAction(action.endAction, action.endX, action.endY); });
}

// Rotation is blocked before the job starts, so that no size change slips in before it runs.
void SendalixViewController::createNewBackgroundThreadWithGlContext(const BackgroundAction& action) {
  blockAutoRotate();
  m_jobs.start([this, action] { runMethodInBackgroundThreadWithGlContext(action); });
}

// Without a follow-up, rotation stays blocked until the next wait cursor goes.
void SendalixViewController::runMethodInBackgroundThreadWithGlContext(const BackgroundAction& action) {
  OpenGLRetouchView::Scope scope = _glView->blockingScope();
  int errorKind = 0;
  const bool done = callEngine("running an action with the GL context in the background",
                               [&action] { sendalixPerformAction(action.action, action.x, action.y); }, errorKind);
  scope.release();
  if (!done) {
    postToMainThread([this, errorKind] { endChainAfterError(errorKind); });
    return;
  }
  if (action.endAction != 0) postToMainThread([this, action] { backgroundThreadWithGlContextEnded(action); });
}

void SendalixViewController::backgroundThreadWithGlContextEnded(const BackgroundAction& action) {
  performInEngineScope("ending an action of the background with the GL context", [this, action] {
    sendalixPerformAction(action.endAction, action.endX, action.endY);
    unblockAutoRotate();
  });
}
