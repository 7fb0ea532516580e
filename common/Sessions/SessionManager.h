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
  // Makes the saved session id active and loads its documents, after marking the session left
  // "closed" and writing it once more. False when id is unknown or its documents cannot be read;
  // the session that was active stays active then, its documents untouched.
  virtual bool openSession(int id) = 0;
  // Marks the active session "closed", writes it and starts a new session; true.
  virtual bool closeActiveSession() = 0;
  // Forgets session id and deletes its folder, closing it first when it is the active one; false
  // when id is unknown.
  virtual bool removeSession(int id) = 0;
  // Deletes every session on disk except the active one; false at the first that cannot go.
  virtual bool removeUnactiveSessions() = 0;
  // Opens the last session and reads the process's editor, with its active tool, from it; false
  // when there is no last session or it cannot be opened.
  virtual bool restoreLastSession() = 0;
  // The session the screens stored as the last one, -1 when none.
  virtual int getLastSessionId() const = 0;
  // While saving is off, top-level writes into the two storages leave the documents as they are.
  virtual void disableSave() = 0;
  virtual void enableSave() = 0;
  virtual int getActiveSessionId() const = 0;
  virtual SessionStorage* getMainStorage() = 0;
  virtual SessionStorage* getActiveStorage() = 0;
  // Drops everything the active document holds, as a new top-level write into it would; like such
  // a write it changes nothing while saving is off or a session is being read.
  virtual void clearActiveStorage() = 0;
  // Writes both documents as they are, whether saving is on or off.
  virtual void saveStorage() = 0;
};
