// The editing screen's editing jobs: the removal, the engine's own background actions and the history revert.
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/RunLoop.h"
#include "platform/TestMarkers.h"

namespace {

// The removal: is something selected, run it, write its result with an undo step.
constexpr PhotoEditorAction::Action KActionRemovalPending = 32;
constexpr PhotoEditorAction::Action KActionRunRemoval = 37;
constexpr PhotoEditorAction::Action KActionCancelRemoval = 40;
constexpr PhotoEditorAction::Action KActionFinishRemoval = 41;
constexpr double KRemovalStartDelay = 0.01;

}  // namespace

// ---- Removal ----

void RetouchViewController::startRetouching() {
  performInViewScope("asking for a selection to remove", [this] {
    if (getPhotoEditor()->doAction(KActionRemovalPending, 0, 0) != 0) displayProcessingWaitCursor();
    std::weak_ptr<RetouchViewController*> self = m_self;
    platform::RunLoop::main().performAfterDelay({this, "startRetouchAlgorithm", {}}, KRemovalStartDelay, [self] {
      if (const auto alive = self.lock()) (*alive)->startRetouchAlgorithm();
    });
  });
}

void RetouchViewController::startRetouchAlgorithm() {
  m_retouchView->stopAnimation();
  m_jobs.start([this] { processRetouchInBackground(); });
}

void RetouchViewController::processRetouchInBackground() {
  // No scope of its own: the removal tool takes the view's scope for its screen save and region
  // read, and lets the main thread draw the progress in between.
  int errorKind = 0;
  platform::printTestMarker("removal started");
  if (!callEngine("running the removal", [] { getPhotoEditor()->doAction(KActionRunRemoval, 0, 0); }, errorKind)) {
    postToMainThread([this, errorKind] { endChainAfterError(errorKind, ChainKind::Editing); });
    return;
  }
  postToMainThread([this] { afterProcessRetouch(); });
}

void RetouchViewController::cancelRemoval() {
  performInViewScope("cancelling the removal", [] {
    if (static_cast<int>(getPhotoEditor()->getActiveMenu()) == KMenuRemoval)
      getPhotoEditor()->doAction(KActionCancelRemoval, 0, 0);
  });
}

void RetouchViewController::afterProcessRetouch() {
  if (m_retouchView->isApplicationInBackground()) {
    m_afterBackgroundStep = [this] { afterProcessRetouch(); };
    return;
  }
  performInViewScope("writing the removal's result", [] {
    getPhotoEditor()->doAction(KActionFinishRemoval, 0, 0);
    RootMenu::rootMenu().handleRetouchFinished();
    platform::printTestMarker("removal done");
  });
}

void RetouchViewController::performAfterBackgroundAction() {
  if (!m_afterBackgroundStep) return;
  const std::function<void()> step = std::move(m_afterBackgroundStep);
  m_afterBackgroundStep = nullptr;
  step();
}

// ---- The engine's background actions ----

void RetouchViewController::createNewBackgroundThread(const BackgroundAction& action) {
  m_jobs.start([this, action] { runMethodInBackgroundThread(action, false); });
}

void RetouchViewController::createNewBackgroundThreadWithGlContext(const BackgroundAction& action) {
  blockAutoRotate();
  m_jobs.start([this, action] { runMethodInBackgroundThread(action, true); });
}

void RetouchViewController::runMethodInBackgroundThread(const BackgroundAction& action, bool withGlContext) {
  // Only the GL variant runs in the view's scope. The other one (a tap's removal step) takes the
  // GL lock itself for its tile read and write-back, as the removal run does, so that frames are
  // drawn and touches handled while its algorithm runs.
  OpenGLRetouchView::Scope scope;
  if (withGlContext) scope = m_retouchView->blockingScope();
  int errorKind = 0;
  const bool done = callEngine("running an action in the background", [&action] {
    getPhotoEditor()->doAction(static_cast<PhotoEditorAction::Action>(action.action), action.x, action.y);
  }, errorKind);
  scope.release();
  if (!done) {
    postToMainThread([this, errorKind] { endChainAfterError(errorKind, ChainKind::Editing); });
    return;
  }
  postToMainThread([this, action, withGlContext] {
    if (action.endAction != 0) {
      performInViewScope("ending an action of the background", [action] {
        getPhotoEditor()->doAction(static_cast<PhotoEditorAction::Action>(action.endAction), action.endX, action.endY);
      });
    }
    // Rotation was blocked for the GL variant whether or not an end action follows.
    if (withGlContext) unblockAutoRotate();
  });
}

// ---- History ----

void RetouchViewController::revertToHistoryItem(int index) {
  displayRenderMessage();
  m_retouchView->stopAnimation();
  performInViewScope("leaving the tool for a history revert", [this, index] {
    if (getPhotoEditor()->switchToMenu(static_cast<EActiveMenu>(KMenuIdle), true)) {
      m_jobs.start([this, index] { revertToHistoryItemInBackground(index); });
      return;
    }
    m_retouchView->restartTimer();
    removeRenderMessage();
  });
}

void RetouchViewController::revertToHistoryItemInBackground(int index) {
  OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
  int errorKind = 0;
  const bool done =
      callEngine("reverting to a history item", [index] { getPhotoEditor()->revertToHistoryItem(index); }, errorKind);
  scope.release();
  if (!done) {
    postToMainThread([this, errorKind] { endChainAfterError(errorKind, ChainKind::Editing); });
    return;
  }
  postToMainThread([this] { revertToHistoryItemDone(); });
}

void RetouchViewController::revertToHistoryItemDone() {
  m_retouchView->restartTimer();
  m_retouchView->drawViewByTimer();
  removeRenderMessage();
  performInViewScope("saving the reverted state", [] { getPhotoEditor()->saveStateToSession(); });
}

// ---- Undo ----

void RetouchViewController::onUndo() {
  performInViewScope("undoing", [] { getPhotoEditor()->onUndo(); });
}

void RetouchViewController::onRedo() {
  performInViewScope("redoing", [] { getPhotoEditor()->onRedo(); });
}
