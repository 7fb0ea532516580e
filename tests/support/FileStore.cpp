// The test user interface's store on disk: the engine's undo and session file store and the user defaults.
#include "tests/support/FileStore.h"

#include "platform/UserDefaults.h"

namespace mendora_test {
namespace {

constexpr char KMainDocument[] = "main.xml";
constexpr char KActiveDocument[] = "active.xml";

}  // namespace

int FileStore::saveUndoData(const void* data, int length) { return m_store.saveData(data, length); }

void* FileStore::loadUndoData(int id, int& length) { return m_store.mallocAndLoadDataWidthIndex(id, &length); }

void FileStore::deleteUndoData(int id) { m_store.deleteDataFileWithIndex(id); }

void FileStore::setLastUndoFileNumber(int number) { m_store.setLastFileNumber(number); }

int FileStore::getLastUndoFileNumber() const { return m_store.getLastFileNumber(); }

void* FileStore::readSessionData(const std::string& name, int& size) {
  {
    std::lock_guard lock(m_mutex);
    writeHeldDocumentLocked();
  }
  return m_store.readAndMallocSessionDataWithName(name, &size);
}

void FileStore::writeSessionData(const std::string& name, const void* data, int size) {
  std::lock_guard lock(m_mutex);
  if (name == KMainDocument) {
    writeHeldDocumentLocked();
    m_heldMainDocument.emplace(static_cast<const char*>(data), static_cast<size_t>(size));
    return;
  }
  if (name == KActiveDocument && m_heldMainDocument) {
    m_store.writeSessionDocuments({{KMainDocument, m_heldMainDocument->data(), static_cast<int>(m_heldMainDocument->size())},
                                   {KActiveDocument, data, size}});
    m_heldMainDocument.reset();
    return;
  }
  writeHeldDocumentLocked();
  m_store.writeSessionData(data, size, name);
}

void FileStore::writeHeldDocumentLocked() {
  if (!m_heldMainDocument) return;
  m_store.writeSessionData(m_heldMainDocument->data(), static_cast<int>(m_heldMainDocument->size()), KMainDocument);
  m_heldMainDocument.reset();
}

void FileStore::getAvailableSessionIds(std::vector<int>& ids) { ids = m_store.getAvailableSessionsIds(); }

void FileStore::removeSessionDirectory(int id) {
  std::lock_guard lock(m_mutex);
  writeHeldDocumentLocked();
  m_store.removeSessionDirectory(id);
}

int FileStore::getLastSessionId() { return platform::lastSessionId(); }

void FileStore::setActiveSession(int id) {
  std::lock_guard lock(m_mutex);
  writeHeldDocumentLocked();
  m_store.setActiveSession(id, true);
}

std::string FileStore::createUniqueSessionFile() { return m_store.createUniqueSessionFile(); }

std::string FileStore::getSessionDirectory() { return m_store.getSessionDirectory(); }

}  // namespace mendora_test
