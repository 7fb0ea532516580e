// The editing screen's sessions: whether the last one can be restored, restoring it, removing the others.
#include "Retouch/Sources/EditingScreen/RetouchViewController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/EditingScreen/EditingScreenHost.h"
#include "Retouch/Sources/UserInterface/Settings.h"
#include "Sessions/SessionManagerImpl.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/TestMarkers.h"

namespace {

// A session document shorter than this holds no image.
constexpr long KMinimumSessionDocumentBytes = 80;
constexpr char KSessionFolderFormat[] = "%s/session%d";
// The last-session id that names no session.
constexpr int KNoLastSession = -1;

// Whether the file can be opened for reading and holds at least the bytes of a session document.
bool isSessionDocument(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  long length = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
  std::fclose(file);
  return length >= KMinimumSessionDocumentBytes;
}

}  // namespace

bool RetouchViewController::canRestoreLastSession() {
  const int last = Settings::sharedSettings().lastSessionId();
  const std::vector<int> ids = UndoDataManager::getAvailableSessionsIds();
  if (std::find(ids.begin(), ids.end(), last) == ids.end()) return false;
  const std::string sessions = UndoDataManager::getSessionsDirectory();
  char folder[4096];
  std::snprintf(folder, sizeof folder, KSessionFolderFormat, sessions.c_str(), last);
  return isSessionDocument(std::string(folder) + "/main.xml") && isSessionDocument(std::string(folder) + "/active.xml");
}

void RetouchViewController::restoreLastSession() {
  if (!m_openGLInitializationFinished) {
    m_afterGLInitAction = KAfterGLInitRestoreSession;
    return;
  }
  m_retouchView->stopAnimation();
  displayRenderMessage();
  m_jobs.start([this] { restoreLastSessionInBackground(); });
}

void RetouchViewController::restoreLastSessionInBackground() {
  OpenGLRetouchView::Scope scope = m_retouchView->blockingScope();
  m_retouchView->checkCanvasAndDisplay();
  int errorKind = 0;
  bool restored = false;
  const bool ran = callEngine("restoring the last session", [&restored] {
    restored = getSessionManager()->restoreLastSession();
  }, errorKind);
  scope.release();
  if (!ran) {
    postToMainThread([this, errorKind] {
      forgetUnrestorableLastSession();
      endChainAfterError(errorKind, ChainKind::Opening);
    });
    return;
  }
  if (!restored) ALGOTEST_LOG_ERROR("The last session could not be restored; the editor stays in a new session");
  postToMainThread([this, restored] { performAfterRestoreSessionActions(restored); });
}

void RetouchViewController::performAfterRestoreSessionActions(bool restored) {
  m_retouchView->startAnimation();
  removeWaitCursor();
  if (!restored) {
    forgetUnrestorableLastSession();
    showAlert(KCannotOpenText);
    platform::printTestMarker("restore failed");
    return;
  }
  // The session keeps the zoom of the window it was saved in, which need not be this window's size:
  // the photo comes back fitted between the bars.
  fitPhotoBetweenTheBars();
  // The restored image is open: a later Continue or quick action must not restore it again.
  m_imageWasOpened = true;
  m_host.lastSessionRestored();
}

void RetouchViewController::forgetUnrestorableLastSession() {
  // Continue would only meet the same failure again.
  Settings::sharedSettings().setLastSessionId(KNoLastSession);
  m_host.lastSessionNotRestored();
}

void RetouchViewController::removeUnactiveSessions() {
  if (!m_openGLInitializationFinished) {
    m_afterGLInitAction = KAfterGLInitRemoveSessions;
    return;
  }
  performInViewScope("removing inactive sessions", [this] {
    getSessionManager()->removeUnactiveSessions();
    m_host.sessionsChanged();
  });
}
