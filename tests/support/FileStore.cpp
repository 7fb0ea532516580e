// The test user interface's store on disk: the engine's undo and session file store and the user defaults.
#include "tests/support/FileStore.h"

#include "platform/UserDefaults.h"

namespace mendora_test {

// The store hands back the index it saved under, and callers pass that same index to loadUndoData
// and deleteUndoData.
int FileStore::saveUndoData(const void* data, int length) { return m_store.saveData(data, length); }

// The store writes the byte count through a pointer, so the caller's length reference is filled
// only through that call.
void* FileStore::loadUndoData(int id, int& length) { return m_store.mallocAndLoadDataWidthIndex(id, &length); }

void FileStore::deleteUndoData(int id) { m_store.deleteDataFileWithIndex(id); }

void FileStore::setLastUndoFileNumber(int number) { m_store.setLastFileNumber(number); }

int FileStore::getLastUndoFileNumber() const { return m_store.getLastFileNumber(); }

void* FileStore::readSessionData(const std::string& name, int& size) {
  return m_store.readAndMallocSessionDataWithName(name, &size);
}

void FileStore::writeSessionData(const std::string& name, const void* data, int size) {
  m_store.writeSessionData(data, size, name);
}

// Each pair becomes one SessionDocument from its name, a pointer to the text's bytes and its byte
// count, in the caller's order. The pointers reach into documents' strings, which outlive the
// single commit below.
void FileStore::writeSessionDocuments(const std::vector<std::pair<std::string, std::string>>& documents) {
  std::vector<SessionDocument> units;
  for (const auto& [name, text] : documents) units.push_back({name, text.data(), static_cast<int>(text.size())});
  m_store.writeSessionDocuments(units);
}

// The caller's vector is replaced with the store's list, not appended to.
void FileStore::getAvailableSessionIds(std::vector<int>& ids) { ids = m_store.getAvailableSessionsIds(); }

void FileStore::removeSessionDirectory(int id) { m_store.removeSessionDirectory(id); }

int FileStore::getLastSessionId() { return platform::lastSessionId(); }

// The second argument is always true here.
void FileStore::setActiveSession(int id) { m_store.setActiveSession(id, true); }

std::string FileStore::createUniqueSessionFile() { return m_store.createUniqueSessionFile(); }

std::string FileStore::getSessionDirectory() { return m_store.getSessionDirectory(); }

}  // namespace mendora_test
