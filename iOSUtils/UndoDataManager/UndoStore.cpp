// The undo store's cache, writer thread, deferred deletions, document commits and launch clean-up.
#include "iOSUtils/UndoDataManager/UndoStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "algotest/algotest/TimeCriticalStarter.h"
#include "algotest/algotest/algotest_log.h"
#include "algotest/sysutils/SysUtils.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "iOSUtils/UndoDataManager/UndoCompression.h"
#include "platform/AtomicFile.h"
#include "platform/PrivateFiles.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Session folders are named by this prefix followed by the decimal id, so session 7 lives in
// "<sessions folder>/session7".
constexpr char KSessionsFolder[] = "sessions";
constexpr char KSessionPrefix[] = "session";
constexpr char KUndoFilePrefix[] = "unodata";
// A file being written takes its name only when complete; leftovers of a crash end like this.
constexpr char KTemporarySuffix[] = ".writing";
// Lists the documents of a save whose temporary files are complete; its presence decides the save.
constexpr char KCommitMarker[] = "commit.pending";
// The documents a session save commits; a commit marker names nothing else.
constexpr const char* KSessionDocumentNames[] = {"main.xml", "active.xml"};
// How long a writer run waits before its first write, unless accelerateSave, a disabled cache or
// the destructor wakes it sooner.
constexpr auto KWriterDelay = 3000ms;
// Pause after every write; it is repeated while a time-critical action runs and the cache is on.
constexpr int KPauseAfterWriteMs = 20;
// How long a pass that left blocked folders waits before retrying them, unless flushCache asks for
// a retry sooner.
constexpr auto KRetryInterval = 1000ms;
// flushCache re-checks the cache at this step and gives up once KFlushLimit has passed.
constexpr auto KFlushStep = 100ms;
constexpr auto KFlushLimit = 60s;
constexpr int KCacheOffPauseMs = 300;

// undoFileName(12) gives KUndoFilePrefix followed by "12"; a blob's file name carries only its
// number, and its folder comes from the entry or the active session.
std::string undoFileName(int number) { return KUndoFilePrefix + std::to_string(number); }

// Makes the renames and creations inside folder durable by fsyncing the directory itself. Returns
// false if the directory cannot be opened or the fsync fails.
bool syncFolder(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return synced;
}

// endsWith("main.xml.writing", ".writing") is true; a text shorter than end is never a match.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A session id from a folder name "session<id>", or false.
bool sessionIdFromName(const std::string& name, int& id) {
  // The name must start with the prefix. sscanf then reads a leading integer, so "session12" gives
  // 12 and "session12x" also gives 12, while "sessionx" is rejected.
  if (name.rfind(KSessionPrefix, 0) != 0) return false;
  return std::sscanf(name.c_str() + std::strlen(KSessionPrefix), "%d", &id) == 1;
}

// Entries a folder holds, counting everything below it.
size_t countEntriesBelow(const fs::path& folder) {
  // The first error ends the walk, and the count so far is returned.
  std::error_code error;
  size_t count = 0;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++count;
  return count;
}

}  // namespace

// One waiting write: an undo blob, or the documents of one session save.
struct UndoStore::Entry {
  // The blob comes from malloc in saveData, so it is released with free.
  ~Entry() { std::free(data); }
  // The blob length plus every document's length. This is the amount added to m_totalBytes when
  // the entry was cached, and it is subtracted again when the entry leaves.
  int64_t bytes() const {
    int64_t total = size;
    for (const auto& document : documents) total += static_cast<int64_t>(document.second.size());
    return total;
  }
  bool containsDocument(const std::string& name) const {
    return std::any_of(documents.begin(), documents.end(), [&](const auto& document) { return document.first == name; });
  }

  std::string folder;  // the session folder active when it was handed over; written there only
  int number = 0;      // the blob's file number, or the cache slot of a session save
  // Issued from m_nextSequence, the same counter deletions use. The writer always takes the lowest
  // sequence first, and deferred deletions compare against it.
  uint64_t sequence = 0;
  bool sessionSave = false;
  void* data = nullptr;  // the blob, from the C allocator
  // The blob length. It shrinks or grows when the writer compresses the blob in place.
  int size = 0;
  std::vector<std::pair<std::string, std::string>> documents;  // name and bytes
  bool taken = false;            // the writer is storing it
  bool busy = false;             // being compressed; readers wait
  bool compressed = false;
  bool deleteRequested = false;  // a deletion arrived while it was taken
  bool discarded = false;        // its session folder was removed while it was taken
};

// The name generator is seeded once from std::random_device. The compression buffer is set up
// before any save can use it.
UndoStore::UndoStore(std::string temporaryFolder, std::unique_ptr<UndoFileWriter> writer)
    : m_temporaryFolder(std::move(temporaryFolder)), m_writer(std::move(writer)), m_nameGenerator(std::random_device()()) {
  initUndoPrivateCompressionBuffer();
}

// Raises m_stopping and wakes the writer so that its loop ends after the write it is doing, then
// joins it. Entries still in the cache are not written.
UndoStore::~UndoStore() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  if (m_writerThread.joinable()) m_writerThread.join();
}

// The caller holds m_numberingMutex. This is a pre-increment, so if the last number was 41 the
// caller gets 42 and 42 becomes the last number.
int UndoStore::takeNumber() { return ++m_lastFileNumber; }

int UndoStore::getLastFileNumber() {
  std::lock_guard lock(m_numberingMutex);
  return m_lastFileNumber;
}

void UndoStore::setLastFileNumber(int number) {
  std::lock_guard lock(m_numberingMutex);
  m_lastFileNumber = number;
}

bool UndoStore::hasWriteFailure() {
  std::lock_guard lock(m_mutex);
  return m_writeFailed;
}

std::string UndoStore::getSessionsDirectory() {
  // The sessions folder is created on every call, so callers may list or use it at once.
  const std::string sessions = m_temporaryFolder + "/" + KSessionsFolder;
  platform::makePrivateFolder(sessions);
  return sessions;
}

bool UndoStore::createFolder(const std::string& folder) { return platform::makePrivateFolder(folder); }

std::string UndoStore::activeFolderLocked() {
  // With no active session, saves go to the folder of KFallbackSessionId, which becomes the active
  // folder from then on.
  if (m_activeFolder.empty()) {
    algotest::logError(__FILE__, __LINE__, __func__, "Saving file without an active session!!!");
    m_activeFolder = getSessionsDirectory() + "/" + KSessionPrefix + std::to_string(KFallbackSessionId);
    createFolder(m_activeFolder);
  }
  return m_activeFolder;
}

std::string UndoStore::getSessionDirectory() {
  std::lock_guard lock(m_mutex);
  return m_activeFolder;
}

bool UndoStore::setActiveSession(int id, bool acceleration) {
  // The whole cache is flushed before the switch, so earlier writes are stored (or the flush has
  // given up) before new ones name the new folder. The result reports whether the folder could be
  // made.
  flushCache(acceleration);
  const std::string folder = getSessionsDirectory() + "/" + KSessionPrefix + std::to_string(id);
  const bool created = createFolder(folder);
  std::lock_guard lock(m_mutex);
  m_activeFolder = folder;
  return created;
}

// ---- Undo blobs ----

int UndoStore::saveData(const void* data, int length) {
  // Once the buffered bytes reach KCacheLimit the cache is switched off. A writer run that ends
  // without a failure switches it on again.
  if (m_totalBytes.load() >= KCacheLimit) setCacheEnabled(false);
  std::string folder;
  bool writeNow = !m_cacheEnabled;
  {
    std::lock_guard lock(m_mutex);
    folder = activeFolderLocked();
    // While writes fail the cache takes nothing more: the blob is written at once or refused,
    // and a write that succeeds ends the failure.
    writeNow = writeNow || m_writeFailed;
  }
  if (writeNow) {
    // The numbering lock is held through compression and the write. Any other caller taking a
    // number waits, so this blob's file exists before a later number is handed out.
    std::lock_guard numbering(m_numberingMutex);
    const int number = takeNumber();
    const void* packed = data;
    int packedLength = length;
    // Whatever packed and packedLength hold after this call is what gets written.
    UndoPrivateBufferCompress(packed, packedLength);
    restoreActiveFolderIfGone(folder);
    const bool stored = writeFileAtomically(folder, undoFileName(number), packed, static_cast<size_t>(packedLength));
    std::lock_guard lock(m_mutex);
    if (!stored) {
      recordFailureLocked(folder + "/" + undoFileName(number), packedLength,
                          "UndoData: Error saving data to undo: " + std::to_string(number));
      // 0 tells the caller that no blob was stored.
      return 0;
    }
    m_writeFailed = false;
    return number;
  }

  auto entry = std::make_unique<Entry>();
  // At least one byte is allocated, so a zero-length blob still gets a real buffer. An allocation
  // failure is reported as 0 before any number is taken.
  entry->data = std::malloc(static_cast<size_t>(std::max(length, 1)));
  if (!entry->data) return 0;
  std::memcpy(entry->data, data, static_cast<size_t>(length));
  entry->size = length;
  {
    std::lock_guard numbering(m_numberingMutex);
    entry->number = takeNumber();
  }
  const int number = entry->number;
  // Counted before the entry enters the cache. Every path that removes the entry subtracts
  // bytes(), which keeps the total balanced.
  m_totalBytes += length;
  std::lock_guard lock(m_mutex);
  entry->folder = folder;
  entry->sequence = m_nextSequence++;
  // Entries are keyed by folder and number, so the same number in two session folders never
  // collides.
  m_cache[{folder, number}] = std::move(entry);
  // The writer is started, or left running, and writes the entry after KWriterDelay or sooner.
  startWriterLocked();
  return number;
}

void* UndoStore::mallocAndLoadDataWidthIndex(int number, int* length) {
  *length = 0;
  void* buffer = nullptr;
  int size = 0;
  std::string folder;
  {
    std::unique_lock lock(m_mutex);
    folder = activeFolderLocked();
    auto found = m_cache.end();
    // While the writer compresses this entry, its bytes are changing, so the reader waits for
    // finishEntryLocked or the writer to notify.
    m_changed.wait(lock, [&] {
      found = m_cache.find({folder, number});
      return found == m_cache.end() || !found->second->busy;
    });
    // A session save also takes a number. Asking for that number skips the save's documents and
    // falls through to the blob file on disk.
    if (found != m_cache.end() && !found->second->sessionSave) {
      const Entry& entry = *found->second;
      buffer = std::malloc(static_cast<size_t>(std::max(entry.size, 1)));
      if (buffer) {
        std::memcpy(buffer, entry.data, static_cast<size_t>(entry.size));
        size = entry.size;
      }
    }
  }
  if (!buffer) {
    // The blob is no longer cached, or it could not be copied, so it is read from its file in the
    // active folder. A missing file returns null with *length left at 0.
    std::ifstream file(folder + "/" + undoFileName(number), std::ios::binary);
    if (!file) return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return nullptr;
    buffer = std::malloc(std::max<size_t>(bytes.size(), 1));
    if (!buffer) return nullptr;
    std::memcpy(buffer, bytes.data(), bytes.size());
    size = static_cast<int>(bytes.size());
  }
  // The buffer may hold a raw cached blob or a compressed one. It goes to UndoDecompressRealloc
  // either way, and size follows the result.
  UndoDecompressRealloc(buffer, size);
  *length = size;
  return buffer;
}

void UndoStore::deleteDataFileWithIndex(int number) {
  std::lock_guard lock(m_mutex);
  // The deletion is only queued. carryOutDeletionsLocked performs it once a later session save of
  // the same folder has been stored.
  m_deletions.push_back({activeFolderLocked(), number, m_nextSequence++});
}

void UndoStore::deleteNowLocked(const std::string& folder, int number) {
  const auto found = m_cache.find({folder, number});
  if (found != m_cache.end()) {
    Entry& entry = *found->second;
    // A blob being written cannot be erased from under the writer. finishEntryLocked queues its
    // deletion again after the write.
    if (entry.taken) {
      entry.deleteRequested = true;
    } else {
      m_totalBytes -= entry.bytes();
      m_cache.erase(found);
    }
    return;
  }
  std::error_code ignored;
  // A blob not in the cache is removed from disk. A file that is already absent is not an error.
  fs::remove(folder + "/" + undoFileName(number), ignored);
}

void UndoStore::carryOutDeletionsLocked(const std::string& folder, uint64_t savedSequence) {
  std::vector<Deletion> due;
  std::erase_if(m_deletions, [&](const Deletion& deletion) {
    // Only deletions requested before the stored save count. A save with sequence 7 carries out
    // deletions with sequences up to 6, and a deletion with sequence 8 waits for a later save.
    if (deletion.folder != folder || deletion.requestSequence >= savedSequence) return false;
    due.push_back(deletion);
    return true;
  });
  for (const Deletion& deletion : due) deleteNowLocked(deletion.folder, deletion.number);
}

// ---- Session documents ----

void UndoStore::writeSessionData(const void* data, int size, const std::string& name) {
  // A single document is committed through the same marker-and-rename path as a full save.
  writeSessionDocuments({{name, data, size}});
}

void UndoStore::writeSessionDocuments(const std::vector<SessionDocument>& documents) {
  // An empty list stores nothing and takes no number, so every session save holds at least one
  // document.
  if (documents.empty()) return;
  auto entry = std::make_unique<Entry>();
  entry->sessionSave = true;
  for (const SessionDocument& document : documents) {
    entry->documents.emplace_back(document.name, std::string(static_cast<const char*>(document.data),
                                                             static_cast<size_t>(document.size)));
  }
  {
    std::lock_guard numbering(m_numberingMutex);
    entry->number = takeNumber();
  }
  m_totalBytes += entry->bytes();
  std::unique_lock lock(m_mutex);
  entry->folder = activeFolderLocked();
  entry->sequence = m_nextSequence++;
  Entry& saved = *entry;
  m_cache[{entry->folder, entry->number}] = std::move(entry);
  // A waiting save of the same folder that shares a document with this one is folded into it
  // before anything is written.
  mergeReplacedSavesLocked(saved);
  // Without the cache the save is stored now, unless earlier writes of its folder still wait:
  // a document is never committed before the blobs it may refer to.
  if (m_cacheEnabled || hasEarlierEntriesLocked(saved.folder)) {
    startWriterLocked();
    return;
  }
  // Marked as taken so that the writer and later merges leave the entry alone while it is stored
  // without the lock.
  saved.taken = true;
  lock.unlock();
  const bool stored = storeEntry(saved);
  lock.lock();
  finishEntryLocked(saved, stored);
  // A failed save stays cached, and the writer retries it.
  if (!stored) startWriterLocked();
}

void UndoStore::mergeReplacedSavesLocked(Entry& newer) {
  for (auto it = m_cache.begin(); it != m_cache.end();) {
    Entry& older = *it->second;
    // An older save is merged away only when it shares at least one document name with the newer
    // one, is in the same folder and is not being written.
    const bool replaced = &older != &newer && older.sessionSave && !older.taken && older.folder == newer.folder &&
                          std::any_of(older.documents.begin(), older.documents.end(), [&](const auto& document) {
                            return newer.containsDocument(document.first);
                          });
    if (!replaced) {
      ++it;
      continue;
    }
    // The older save's other documents join the newer one, so that the documents of one save are
    // never split over two commits. Its deferred deletions stay: the newer save carries them out.
    for (auto& document : older.documents) {
      // Example: older {main.xml, active.xml}, newer {main.xml}. The older main.xml is dropped and
      // its bytes are subtracted, while active.xml moves into the newer save and stays counted.
      if (newer.containsDocument(document.first)) {
        m_totalBytes -= static_cast<int64_t>(document.second.size());
      } else {
        newer.documents.push_back(std::move(document));
      }
    }
    older.documents.clear();
    it = m_cache.erase(it);
  }
}

bool UndoStore::hasEarlierEntriesLocked(const std::string& folder) const {
  // The save itself is already in the cache.
  return std::count_if(m_cache.begin(), m_cache.end(), [&](const auto& item) { return item.second->folder == folder; }) > 1;
}

// The document is read straight from disk in the active folder; cached session saves are not
// consulted.
char* UndoStore::readAndMallocSessionDataWithName(const std::string& name, int* size) {
  if (size) *size = 0;
  std::string folder;
  {
    std::lock_guard lock(m_mutex);
    folder = activeFolderLocked();
  }
  std::ifstream file(folder + "/" + name, std::ios::binary);
  if (!file) return nullptr;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return nullptr;
  // One extra byte is allocated so that a raw document can be terminated after its content.
  void* buffer = std::malloc(bytes.size() + 1);
  if (!buffer) return nullptr;
  std::memcpy(buffer, bytes.data(), bytes.size());
  int length = static_cast<int>(bytes.size());
  UndoDecompressRealloc(buffer, length);
  // The decompressor leaves a spare byte after an unpacked blob; a raw one has it from above.
  static_cast<char*>(buffer)[length] = '\0';
  // The reported size includes the terminating byte.
  if (size) *size = length + 1;
  return static_cast<char*>(buffer);
}

// ---- Writing files ----

bool UndoStore::writeFileAtomically(const std::string& folder, const std::string& name, const void* data, size_t size) {
  const std::string path = folder + "/" + name;
  const std::string temporary = path + KTemporarySuffix;
  // The content appears under its real name only after a complete write and a rename. On any
  // failure the temporary is removed and the real name keeps its previous content. The folder
  // itself is not synced here.
  if (m_writer->writeFile(temporary, data, size) && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

// Every document goes to a synced temporary file; the folder is synced so that the blobs renamed
// into it before are durable too; then the marker decides the save and the renames complete it.
bool UndoStore::commitDocuments(const std::string& folder,
                                const std::vector<std::pair<std::string, std::string>>& documents) {
  std::string names;
  for (const auto& [name, bytes] : documents) {
    if (!m_writer->writeFile(folder + "/" + name + KTemporarySuffix, bytes.data(), bytes.size())) {
      // One failed document removes the temporaries of all the documents in the save, so no
      // partial save is left for the launch clean-up to find.
      for (const auto& document : documents) ::unlink((folder + "/" + document.first + KTemporarySuffix).c_str());
      return false;
    }
    // The marker lists the document names, one per line, in the order they were written.
    names += name + "\n";
  }
  // The first folder sync makes the temporaries durable before the marker exists, and the second
  // makes the marker itself durable.
  if (!syncFolder(folder) || !writeFileAtomically(folder, KCommitMarker, names.data(), names.size()) || !syncFolder(folder)) {
    for (const auto& document : documents) ::unlink((folder + "/" + document.first + KTemporarySuffix).c_str());
    return false;
  }
  // When m_stopCommitBeforeRename is set, the commit stops here and reports success, leaving the
  // marker and temporaries for completeInterruptedSaves to finish.
  if (m_stopCommitBeforeRename) return true;
  // From here the save is decided: a crash is completed by the next launch. A rename that fails
  // keeps the marker, and the save stays waiting to be written again.
  bool renamed = true;
  for (const auto& document : documents) {
    const std::string path = folder + "/" + document.first;
    if (std::rename((path + KTemporarySuffix).c_str(), path.c_str()) != 0) {
      algotest::logError(__FILE__, __LINE__, __func__, "Cannot give the saved document %s its name: %s", path.c_str(),
                         std::strerror(errno));
      renamed = false;
    }
  }
  // The marker is removed only after every rename has succeeded and the folder has been synced.
  if (!syncFolder(folder) || !renamed) return false;
  ::unlink((folder + "/" + KCommitMarker).c_str());
  return true;
}

void UndoStore::restoreActiveFolderIfGone(const std::string& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return;
  {
    std::lock_guard lock(m_mutex);
    // Only the active session's folder is made again. A write aimed at a folder no longer active
    // finds it gone and fails.
    if (folder != m_activeFolder) return;
  }
  algotest::logError(__FILE__, __LINE__, __func__, "Session directory %s disappeared; creating it again.", folder.c_str());
  createFolder(folder);
}

bool UndoStore::storeEntry(Entry& entry) {
  restoreActiveFolderIfGone(entry.folder);
  if (entry.sessionSave) return commitDocuments(entry.folder, entry.documents);
  return writeFileAtomically(entry.folder, undoFileName(entry.number), entry.data, static_cast<size_t>(entry.size));
}

void UndoStore::recordFailureLocked(const std::string& path, int64_t size, const std::string& what) {
  // Only the first failure after a success is logged. A later successful write clears
  // m_writeFailed.
  if (m_writeFailed) return;
  m_writeFailed = true;
  const uint64_t freeBytes = SysInfo::freeDiskspace(m_temporaryFolder, totalBytesInBuffer());
  algotest::logError(__FILE__, __LINE__, __func__, algotest::PlatformString{"failed to write data of length %d bytes to file %@"},
                     static_cast<int>(size), path.c_str());
  algotest::logError(__FILE__, __LINE__, __func__, "%s", what.c_str());
  // Free space is logged in whole megabytes, at 1048576 bytes each.
  algotest::logError(__FILE__, __LINE__, __func__, "Free space %d MB\n", static_cast<int>(freeBytes / 1048576));
}

void UndoStore::finishEntryLocked(Entry& entry, bool stored) {
  entry.taken = false;
  const EntryKey key{entry.folder, entry.number};
  // The entry's folder was removed while it was being written, so the entry is dropped whatever
  // the result and the failure state is left unchanged.
  if (entry.discarded) {
    m_totalBytes -= entry.bytes();
    m_cache.erase(key);
  } else if (stored) {
    m_writeFailed = false;
    const std::string folder = entry.folder;
    const uint64_t sequence = entry.sequence;
    const bool sessionSave = entry.sessionSave;
    const bool deleteRequested = entry.deleteRequested;
    m_totalBytes -= entry.bytes();
    m_cache.erase(key);
    // Only a stored session save releases deferred deletions. A stored blob does not.
    if (sessionSave) carryOutDeletionsLocked(folder, sequence);
    // A deletion that arrived during the write waits for the next save, as any other.
    if (deleteRequested) m_deletions.push_back({folder, key.second, m_nextSequence++});
  } else {
    // A failed entry stays in the cache, no longer taken, so a later pass or flush can write it
    // again.
    const std::string name = entry.sessionSave ? entry.documents.front().first : undoFileName(entry.number);
    recordFailureLocked(entry.folder + "/" + name, entry.bytes(),
                        entry.sessionSave ? "UndoData: Failed to save state. Check your disk."
                                          : "UndoData: Error saving data to undo: " + std::to_string(entry.number));
  }
  // Wakes readers waiting on a busy entry, flushCache, removeSessionDirectory and the writer.
  m_changed.notify_all();
}

// ---- The writer ----

void UndoStore::startWriterLocked() {
  // At most one writer thread runs at a time, and none starts once the store is stopping.
  if (m_writerRunning || m_stopping) return;
  if (m_writerThread.joinable()) m_writerThread.join();  // a run that has ended; it holds nothing
  m_writerRunning = true;
  // The thread uses this object, which the process never destroys.
  m_writerThread = std::thread([this] { writerLoop(); });
}

UndoStore::Entry* UndoStore::nextEntryLocked(const std::vector<std::string>& blockedFolders) {
  Entry* next = nullptr;
  for (auto& item : m_cache) {
    Entry& entry = *item.second;
    // Example: sequences 3 (blob in folder A), 4 (save in B) and 5 (blob in A). With A blocked, 4
    // is chosen; with nothing blocked, 3 is chosen.
    if (entry.taken || std::find(blockedFolders.begin(), blockedFolders.end(), entry.folder) != blockedFolders.end()) continue;
    if (!next || entry.sequence < next->sequence) next = &entry;
  }
  return next;
}

void UndoStore::writerLoop() {
  std::unique_lock lock(m_mutex);
  // A run waits up to KWriterDelay before its first write, so a quick series of saves can gather,
  // merge or be deleted before they reach the disk.
  m_changed.wait_for(lock, KWriterDelay, [&] { return !m_delay || !m_cacheEnabled || m_stopping; });
  // Folders where a write failed in this pass: nothing later of theirs is written before it.
  std::vector<std::string> blockedFolders;
  uint64_t pass = ++m_passesStarted;
  while (!m_stopping) {
    Entry* entry = nextEntryLocked(blockedFolders);
    if (!entry) {
      // With no blocked folders, a missing next entry means every cached entry has been handled,
      // so the run ends.
      if (blockedFolders.empty() || m_cache.empty()) break;
      // flushCache compares this pass number with the last pass it saw, to tell a failure that
      // happened after it asked for a retry.
      m_lastFailedPass = pass;
      m_changed.notify_all();
      m_changed.wait_for(lock, KRetryInterval, [&] { return m_retryNow || m_stopping; });
      m_retryNow = false;
      blockedFolders.clear();
      pass = ++m_passesStarted;
      continue;
    }
    entry->taken = true;
    if (!entry->sessionSave && !entry->compressed) {
      // Readers of this blob wait while it is being compressed. Session saves are never compressed
      // here.
      entry->busy = true;
      lock.unlock();
      const int before = entry->size;
      UndoCompress(entry->data, entry->size, true);
      // m_totalBytes follows the size change: a blob of 1000 bytes packed to 400 lowers the total
      // by 600.
      m_totalBytes += entry->size - before;
      lock.lock();
      entry->busy = false;
      entry->compressed = true;
      m_changed.notify_all();
    }
    lock.unlock();
    const bool stored = storeEntry(*entry);
    sysutils::wait_ms(KPauseAfterWriteMs);
    while (algotest::TimeCriticalStarter::isTimeCriticalInAction() && m_cacheEnabled) sysutils::wait_ms(KPauseAfterWriteMs);
    lock.lock();
    // A failure blocks its folder for the rest of the pass, so later entries of that folder are
    // not written ahead of it.
    if (!stored && !entry->discarded) blockedFolders.push_back(entry->folder);
    finishEntryLocked(*entry, stored);
  }
  // A run that ended without a failure turns the cache back on after a KCacheLimit overflow.
  // m_delay is reset so that the next run waits again.
  if (!m_writeFailed) m_cacheEnabled = true;
  m_writerRunning = false;
  m_delay = true;
  m_changed.notify_all();
}

void UndoStore::joinEndedWriter() {
  std::lock_guard lock(m_mutex);
  // An ended run has released the mutex for good once it is ours: the join returns at once.
  if (!m_writerRunning && m_writerThread.joinable()) m_writerThread.join();
}

void UndoStore::accelerateSave() {
  {
    std::lock_guard lock(m_mutex);
    // Without a running writer there is no delay to cut short.
    if (!m_writerRunning) return;
    m_delay = false;
  }
  m_changed.notify_all();
}

void UndoStore::setCacheEnabled(bool enabled) {
  m_cacheEnabled = enabled;
  m_changed.notify_all();
  // Turning the cache off pauses for KCacheOffPauseMs when buffered bytes remain.
  if (!enabled && m_totalBytes.load() > 0) sysutils::wait_ms(KCacheOffPauseMs);
}

bool UndoStore::flushCache(bool hurry) {
  const auto giveUpAt = std::chrono::steady_clock::now() + KFlushLimit;
  std::unique_lock lock(m_mutex);
  // A pass under way now may have failed before the space came back; only later ones count.
  const uint64_t lastPassBefore = m_passesStarted;
  // Wakes a writer waiting out KRetryInterval, so blocked folders are tried again at once.
  m_retryNow = true;
  while (!m_cache.empty()) {
    // Called on every step, so a writer that ended with entries still cached is started again.
    startWriterLocked();
    if (hurry) m_delay = false;
    m_changed.notify_all();
    // Writes that failed again after this flush asked for a retry will not succeed by waiting.
    if (m_lastFailedPass > lastPassBefore || std::chrono::steady_clock::now() > giveUpAt) return false;
    m_changed.wait_for(lock, KFlushStep);
  }
  return true;
}

// ---- Folders ----

std::vector<int> UndoStore::getAvailableSessionsIds() {
  std::vector<int> ids;
  std::error_code error;
  // Listing stops at the first error, so an unreadable sessions folder gives no ids.
  for (fs::directory_iterator it(getSessionsDirectory(), error), end; !error && it != end; it.increment(error)) {
    int id = 0;
    if (it->is_directory() && sessionIdFromName(it->path().filename().string(), id)) ids.push_back(id);
  }
  return ids;
}

bool UndoStore::removeSessionDirectory(int id) {
  const std::string folder = getSessionsDirectory() + "/" + KSessionPrefix + std::to_string(id);
  {
    std::unique_lock lock(m_mutex);
    // Entries that are waiting are dropped at once. An entry being written is marked as discarded
    // and is dropped by finishEntryLocked.
    for (auto it = m_cache.begin(); it != m_cache.end();) {
      if (it->second->folder != folder) {
        ++it;
      } else if (it->second->taken) {
        it->second->discarded = true;
        ++it;
      } else {
        m_totalBytes -= it->second->bytes();
        it = m_cache.erase(it);
      }
    }
    std::erase_if(m_deletions, [&](const Deletion& deletion) { return deletion.folder == folder; });
    // A write in progress would fail, or leave a file behind, if the folder went under it.
    m_changed.wait(lock, [&] {
      return std::none_of(m_cache.begin(), m_cache.end(), [&](const auto& item) { return item.second->folder == folder; });
    });
  }
  std::error_code error;
  // A folder that is already absent counts as removed.
  if (!fs::is_directory(folder, error)) return true;
  fs::remove_all(folder, error);
  if (!error) return true;
  algotest::logError(__FILE__, __LINE__, __func__, algotest::PlatformString{"Cannot remove session directory (%@). Message: %@"},
                     folder.c_str(), error.message().c_str());
  return false;
}

std::string UndoStore::createUniqueSessionFile() {
  std::unique_lock lock(m_mutex);
  const std::string folder = activeFolderLocked();
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (;;) {
    // Example: a uniform draw of 0.5 gives 2 * (5 + 3) = 16 characters. Lengths range from 10 to
    // 21.
    const int length = static_cast<int>(2 * (5 + 6 * uniform(m_nameGenerator)));
    std::string name(static_cast<size_t>(length), ' ');
    for (int i = 0; i < length; ++i) {
      // Even positions take a letter from 'a' to 'y' and odd positions a digit from '0' to '8'.
      name[i] = i % 2 == 0 ? static_cast<char>('a' + static_cast<int>(25 * uniform(m_nameGenerator)))
                           : static_cast<char>('0' + static_cast<int>(9 * uniform(m_nameGenerator)));
    }
    const std::string path = folder + "/" + name;
    // O_EXCL makes the creation fail when the name already exists, so a taken name is never
    // reused. EEXIST draws a new name, and any other error returns an empty path.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, platform::KPrivateFileMode);
    if (descriptor >= 0) {
      ::close(descriptor);
      return path;
    }
    if (errno != EEXIST) {
      algotest::logError(__FILE__, __LINE__, __func__, "Cannot create unique session file %s: %s", path.c_str(),
                         std::strerror(errno));
      return {};
    }
  }
}

// ---- Launch clean-up ----

void UndoStore::removeOldDataFiles() {
  std::error_code error;
  // Old undo files are removed only when the sessions folder does not exist yet.
  if (fs::exists(m_temporaryFolder + "/" + KSessionsFolder, error)) return;
  std::vector<fs::path> old;
  for (fs::recursive_directory_iterator it(m_temporaryFolder, error), end; !error && it != end; it.increment(error)) {
    // The search starts after the temporary folder's own path, so only names below it can match.
    // Matching paths are gathered first and removed after the walk.
    if (it->path().string().find(KUndoFilePrefix, m_temporaryFolder.size()) != std::string::npos) old.push_back(it->path());
  }
  for (const fs::path& path : old) {
    std::error_code removal;
    fs::remove_all(path, removal);
    if (removal) {
      algotest::logError(__FILE__, __LINE__, __func__,
                         algotest::PlatformString{"Failed to remove old data file in removeOldDataFiles (\"%@\"). Message: %@"},
                         path.c_str(), removal.message().c_str());
    }
  }
}

void UndoStore::completeInterruptedSaves() {
  std::error_code error;
  for (fs::directory_iterator it(getSessionsDirectory(), error), end; !error && it != end; it.increment(error)) {
    if (!it->is_directory()) continue;
    const fs::path folder = it->path();
    // A marker names documents whose temporaries were complete: the save goes ahead. It names
    // only documents of a session; any other name (a damaged or planted marker could point
    // outside the folder) voids the whole marker.
    std::vector<std::string> names;
    bool valid = true;
    // A folder without a marker reads no names and goes straight to the removal of stray
    // temporaries.
    std::ifstream marker(folder / KCommitMarker);
    for (std::string name; marker && std::getline(marker, name);) {
      if (std::find(std::begin(KSessionDocumentNames), std::end(KSessionDocumentNames), name) ==
          std::end(KSessionDocumentNames)) {
        algotest::logError(__FILE__, __LINE__, __func__, "Commit marker in %s names \"%s\", no session document; discarded.",
                           folder.c_str(), name.c_str());
        valid = false;
        break;
      }
      names.push_back(name);
    }
    // An invalid marker renames nothing. Its temporaries are removed below with the other strays.
    for (const std::string& name : valid ? names : std::vector<std::string>()) {
      if (fs::exists(folder / (name + KTemporarySuffix))) {
        // A document whose temporary is missing was already renamed before the interruption.
        std::rename((folder / (name + KTemporarySuffix)).c_str(), (folder / name).c_str());
      }
    }
    syncFolder(folder.string());
    // The marker is removed even when it was invalid, so it is never acted on twice.
    fs::remove(folder / KCommitMarker, error);
    std::vector<fs::path> strays;
    for (fs::directory_iterator file(folder, error); !error && file != fs::directory_iterator(); file.increment(error)) {
      if (endsWith(file->path().filename().string(), KTemporarySuffix)) strays.push_back(file->path());
    }
    for (const fs::path& stray : strays) fs::remove(stray, error);
    // error is shared with the outer listing, so it is cleared to keep one folder's removal errors
    // from ending the walk over the other session folders.
    error.clear();
  }
}

void UndoStore::removeEmptySessions() {
  std::error_code error;
  std::vector<fs::path> empty;
  for (fs::directory_iterator it(getSessionsDirectory(), error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().rfind(KSessionPrefix, 0) == 0 && it->is_directory() &&
        countEntriesBelow(it->path()) <= 2) {
      empty.push_back(it->path());
    }
  }
  for (const fs::path& folder : empty) {
    std::error_code removal;
    // Each folder is removed separately. A failure is logged and does not stop the rest.
    fs::remove_all(folder, removal);
    if (removal) {
      algotest::logError(__FILE__, __LINE__, __func__,
                         algotest::PlatformString{"Error while cleaning empty session directories (\"%@\"). Message: %@"},
                         folder.filename().c_str(), removal.message().c_str());
    }
  }
}
