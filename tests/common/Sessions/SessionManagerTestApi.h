// Test-only control of the process-wide session manager.
#pragma once

#include "Sessions/SessionManagerImpl.h"

class SessionManagerTestApi {
 public:
  // Deletes the process-wide manager, so that the next getSessionManager() reads the store again
  // and starts a new session, as at a new launch.
  static void reset() {
    delete g_session_manager;
    g_session_manager = nullptr;
  }
};
