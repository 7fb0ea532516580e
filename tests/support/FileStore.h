// The test user interface's store on disk: the engine's undo and session file store and the user defaults.
#pragma once

#include <string>
#include <vector>

#include "iOSUtils/UndoDataManager/UndoStore.h"
#include "tests/support/UserInterfaceStore.h"

namespace mendora_test {

// Forwards to an UndoStore as the application's user interface does: the last session id comes
// from the user defaults ("LastSessionId"), a session is made active with the writer hurried, and
// the documents of one save go to the store's commit of several documents.
class FileStore : public UserInterfaceStore {
 public:
  explicit FileStore(UndoStore& store) : m_store(store) {}

  int saveUndoData(const void* data, int length) override;
  void* loadUndoData(int id, int& length) override;
  void deleteUndoData(int id) override;
  void setLastUndoFileNumber(int number) override;
  int getLastUndoFileNumber() const override;

  void* readSessionData(const std::string& name, int& size) override;
  void writeSessionData(const std::string& name, const void* data, int size) override;
  void writeSessionDocuments(const std::vector<std::pair<std::string, std::string>>& documents) override;
  void getAvailableSessionIds(std::vector<int>& ids) override;
  void removeSessionDirectory(int id) override;
  int getLastSessionId() override;
  void setActiveSession(int id) override;
  std::string createUniqueSessionFile() override;
  std::string getSessionDirectory() override;

 private:
  UndoStore& m_store;
};

}  // namespace mendora_test
