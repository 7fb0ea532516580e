// The undo and session store behind the test user interface: in memory or on disk.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mendora_test {

// What RecordingUserInterface forwards its undo, session and file-number operations to, with the
// meanings the engine relies on: blob ids are positive, reads return buffers from the C allocator
// (session documents followed by a NUL that the size counts), documents belong to the active
// session. Implementations are thread-safe; the engine calls the undo operations from background
// threads.
class UserInterfaceStore {
 public:
  virtual ~UserInterfaceStore() = default;

  // The new blob's id, or 0 when it could not be stored.
  virtual int saveUndoData(const void* data, int length) = 0;
  virtual void* loadUndoData(int id, int& length) = 0;
  virtual void deleteUndoData(int id) = 0;
  virtual void setLastUndoFileNumber(int number) = 0;
  virtual int getLastUndoFileNumber() const = 0;

  virtual void* readSessionData(const std::string& name, int& size) = 0;
  virtual void writeSessionData(const std::string& name, const void* data, int size) = 0;
  // The documents of one save (name and text), all or none of them after a crash.
  virtual void writeSessionDocuments(const std::vector<std::pair<std::string, std::string>>& documents) = 0;
  virtual void getAvailableSessionIds(std::vector<int>& ids) = 0;
  virtual void removeSessionDirectory(int id) = 0;
  virtual int getLastSessionId() = 0;
  virtual void setActiveSession(int id) = 0;
  // The path of a new empty file in the active session's folder, and that folder.
  virtual std::string createUniqueSessionFile() = 0;
  virtual std::string getSessionDirectory() = 0;
};

}  // namespace mendora_test
