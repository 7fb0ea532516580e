// An in-memory undo and session store, shared by the editors and user interfaces of one test.
#include "tests/support/MemoryStore.h"

#include <cstdlib>
#include <cstring>

namespace mendora_test {
namespace {

// A malloc'ed copy followed by a NUL, as the store's readers hand out.
void* mallocCopy(const void* data, size_t size) {
  // One extra byte holds the NUL, so even an empty copy is a readable C string; the caller
  // releases it with free.
  auto* copy = static_cast<char*>(std::malloc(size + 1));
  if (size > 0) std::memcpy(copy, data, size);
  copy[size] = 0;
  return copy;
}

}  // namespace

int MemoryStore::saveUndoData(const void* data, int length) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // A negative savesBeforeRefusal means no countdown. With 2, two saves succeed and the third
  // returns 0, which stands for a refusal.
  if (refuseSaves || savesBeforeRefusal == 0) return 0;
  if (savesBeforeRefusal > 0) --savesBeforeRefusal;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The counter is raised before use, so ids start just above the last file number. A blob already
  // held at that id, as after lowering the number, is replaced.
  blobs[++m_last_file_number].assign(bytes, bytes + length);
  ++saves;
  return m_last_file_number;
}

void* MemoryStore::loadUndoData(int id, int& length) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // loads counts misses as well; on a miss length is left as it was.
  ++loads;
  const auto blob = blobs.find(id);
  if (blob == blobs.end()) return nullptr;
  length = static_cast<int>(blob->second.size());
  return mallocCopy(blob->second.data(), blob->second.size());
}

void MemoryStore::deleteUndoData(int id) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // deleted records every id passed in, including repeats and unknown ids; keepDeletedBlobs leaves
  // the data loadable after a delete.
  if (!keepDeletedBlobs) blobs.erase(id);
  deleted.push_back(id);
}

void MemoryStore::setLastUndoFileNumber(int number) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // The next save gets number + 1.
  m_last_file_number = number;
}

int MemoryStore::getLastUndoFileNumber() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_last_file_number;
}

void* MemoryStore::readSessionData(const std::string& name, int& size) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  size = 0;
  const auto session = sessions.find(m_active_session);
  if (session == sessions.end()) return nullptr;
  const auto document = session->second.find(name);
  if (document == session->second.end()) return nullptr;
  // size counts the trailing NUL, unlike loadUndoData, whose length leaves it out; a miss leaves
  // size at 0.
  size = static_cast<int>(document->second.size()) + 1;
  return mallocCopy(document->second.data(), document->second.size());
}

void MemoryStore::writeSessionData(const std::string& name, const void* data, int size) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Creates the active session's entry if it is not there yet.
  sessions[m_active_session][name].assign(static_cast<const char*>(data), size);
}

void MemoryStore::writeSessionDocuments(const std::vector<std::pair<std::string, std::string>>& documents) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Replaces documents with the same names and leaves the others in place.
  for (const auto& [name, text] : documents) sessions[m_active_session][name] = text;
}

void MemoryStore::getAvailableSessionIds(std::vector<int>& ids) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  ids.clear();
  for (const auto& session : sessions) ids.push_back(session.first);
}

void MemoryStore::removeSessionDirectory(int id) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // The active session id stays as it was, and a later write creates the session again.
  sessions.erase(id);
}

int MemoryStore::getLastSessionId() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Returns the field as it was set; nothing here updates it from the sessions held.
  return lastSessionId;
}

void MemoryStore::setActiveSession(int id) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_active_session = id;
  // Creates an empty session, so the id is listed by getAvailableSessionIds before anything is
  // written.
  sessions[id];
}

int MemoryStore::getActiveSession() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_active_session;
}

}  // namespace mendora_test
