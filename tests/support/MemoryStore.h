// An in-memory undo and session store, shared by the editors and user interfaces of one test.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/UserInterfaceStore.h"

namespace mendora_test {

// Keeps undo blobs under ids 1, 2, 3 ... and session documents per session id, like the file
// store does on disk. It outlives the user interfaces that forward to it, so a test can read a
// session back into a new editor. All operations are thread-safe; tests read the public records
// when no engine work is running. It has no folders: the session file operations answer empty paths.
class MemoryStore : public UserInterfaceStore {
 public:
  int saveUndoData(const void* data, int length) override;
  // A malloc'ed copy (the engine frees it), or null for an unknown id.
  void* loadUndoData(int id, int& length) override;
  void deleteUndoData(int id) override;
  void setLastUndoFileNumber(int number) override;
  int getLastUndoFileNumber() const override;

  // Documents of the active session; a read appends a NUL that the size counts.
  void* readSessionData(const std::string& name, int& size) override;
  void writeSessionData(const std::string& name, const void* data, int size) override;
  void writeSessionDocuments(const std::vector<std::pair<std::string, std::string>>& documents) override;
  void getAvailableSessionIds(std::vector<int>& ids) override;
  void removeSessionDirectory(int id) override;
  int getLastSessionId() override;
  void setActiveSession(int id) override;
  std::string createUniqueSessionFile() override { return std::string(); }
  std::string getSessionDirectory() override { return std::string(); }
  int getActiveSession() const;

  // When set, deleted blobs stay readable (a store that still holds blobs deleted after a save).
  bool keepDeletedBlobs = false;
  // When set, saveUndoData stores nothing and answers 0, as the file store does while its disk is full.
  bool refuseSaves = false;
  // When not negative, this many more saves are stored and the ones after them refused.
  int savesBeforeRefusal = -1;
  int lastSessionId = -1;

  std::map<int, std::vector<uint8_t>> blobs;
  std::vector<int> deleted;
  int loads = 0;
  int saves = 0;
  // Session id -> document name -> bytes.
  std::map<int, std::map<std::string, std::string>> sessions;

 private:
  mutable std::recursive_mutex m_mutex;
  int m_last_file_number = 0;
  int m_active_session = -1;
};

}  // namespace mendora_test
