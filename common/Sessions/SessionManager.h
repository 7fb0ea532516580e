// The interface through which the screens and the editor reach the editing sessions kept on disk.
#pragma once

#include <vector>

class SessionStorage;

// Keeps the active session's two documents, "main.xml" (the editor and what it owns) and
// "active.xml" (the active tool), and the ids of the sessions the platform keeps. Objects write
// themselves into the two top-level storages; saveStorage() hands both documents to the platform.
class SessionManager {
 public:
  virtual ~SessionManager() = default;

  // The known session ids, ascending.
  virtual const std::vector<int>& getAvailableSessions() const = 0;
  // Starts a new, empty session above every id known so far, makes it active and writes its two
  // empty documents; always true.
  virtual bool createSession() = 0;
  // The session the screens stored as the last one, -1 when none.
  virtual int getLastSessionId() const = 0;
  // While saving is off, top-level writes into the two storages leave the documents as they are.
  virtual void disableSave() = 0;
  virtual void enableSave() = 0;
  virtual int getActiveSessionId() const = 0;
  virtual SessionStorage* getMainStorage() = 0;
  virtual SessionStorage* getActiveStorage() = 0;
  // Writes both documents as they are, whether saving is on or off.
  virtual void saveStorage() = 0;
};
