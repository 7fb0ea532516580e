// The undo and session file store: undo blobs and session documents kept on disk, one folder per session.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "iOSUtils/UndoDataManager/UndoFileWriter.h"

// One session document of a save: its file name and bytes.
struct SessionDocument {
  std::string name;
  const void* data;
  int size;
};

// Everything the editor keeps on disk while a photo is edited, below one temporary folder:
// "sessions/session<id>/" holds the undo files "unodata<n>" and the session documents.
// With the cache on, saves are copied into memory and a writer thread stores them a little later,
// in the order they were handed over; with it off, they are written before the call returns.
// A failed write never ends the process: its data stays in the cache (still loadable), the
// failure is logged once and reported until a write succeeds, and the writer retries.
// Session documents of one save are committed together: a crash leaves the previous set or the
// new one, which the launch clean-up completes. Every method may be called from any thread.
class UndoStore {
 public:
  // The cache is switched off when it holds this many bytes.
  static constexpr int64_t KCacheLimit = 301ll * 1048576;
  // The session made active when a file is written before any was.
  static constexpr int KFallbackSessionId = 12245933;

  UndoStore(std::string temporaryFolder, std::unique_ptr<UndoFileWriter> writer);
  // Stops the writer and joins it; data still waiting is dropped.
  ~UndoStore();
  UndoStore(const UndoStore&) = delete;
  UndoStore& operator=(const UndoStore&) = delete;

  // Undo blobs, in the active session's folder.
  // The new file number, or 0 when the blob could not be stored (a write failed, now or earlier
  // and not yet recovered).
  int saveData(const void* data, int length);
  // A new buffer from the C allocator with the uncompressed blob; null with length 0 when the
  // number is neither cached nor on disk.
  void* mallocAndLoadDataWidthIndex(int number, int* length);
  // Deletes the blob after the next session save of the active folder has been committed.
  void deleteDataFileWithIndex(int number);
  int getLastFileNumber();
  void setLastFileNumber(int number);

  // Session documents, in the active session's folder.
  // Stores the documents of one save as one unit (all or none of them after a crash).
  void writeSessionDocuments(const std::vector<SessionDocument>& documents);
  void writeSessionData(const void* data, int size, const std::string& name);
  // The document with a terminating zero byte that the size counts; null and 0 when it cannot be read.
  char* readAndMallocSessionDataWithName(const std::string& name, int* size);

  // Session folders.
  // Flushes the cache, then makes the folder of id active, creating it; false when it cannot be created.
  bool setActiveSession(int id, bool acceleration);
  std::string getSessionDirectory();
  std::string getSessionsDirectory();
  std::vector<int> getAvailableSessionsIds();
  // True when the folder is gone or never existed; its waiting writes are dropped.
  bool removeSessionDirectory(int id);
  // The path of a new empty file with a random name in the active session folder.
  std::string createUniqueSessionFile();

  // Cache and writer.
  void setCacheEnabled(bool enabled);
  bool isCacheEnabled() const { return m_cacheEnabled; }
  uint64_t totalBytesInBuffer() const { return static_cast<uint64_t>(m_totalBytes.load()); }
  // Waits until the cache is empty; false when writes keep failing (their data stays cached).
  bool flushCache(bool hurry);
  // Joins the writer thread when its last run has ended; a run still under way is left alone.
  void joinEndedWriter();
  void accelerateSave();
  // True from a failed write until the next write that succeeds.
  bool hasWriteFailure();

  // Launch clean-up: undo files of the layout without session folders, interrupted saves and
  // stray temporary files, and session folders holding at most two entries.
  void removeOldDataFiles();
  void completeInterruptedSaves();
  void removeEmptySessions();

 private:
  friend class UndoStoreTestApi;
  struct Entry;
  struct Deletion {
    std::string folder;
    int number;
    // Carried out once a session save of the folder handed over after it is committed.
    uint64_t requestSequence;
  };
  using EntryKey = std::pair<std::string, int>;

  std::string activeFolderLocked();
  bool createFolder(const std::string& folder);
  void startWriterLocked();
  void writerLoop();
  Entry* nextEntryLocked(const std::vector<std::string>& blockedFolders);
  bool storeEntry(Entry& entry);
  // A session folder removed while the program runs would make every later write to it fail and
  // be retried for ever: the active one is made again (and that is logged) before a write.
  void restoreActiveFolderIfGone(const std::string& folder);
  void finishEntryLocked(Entry& entry, bool stored);
  // Logs the first failed write after a success, with the free space; later ones add nothing.
  void recordFailureLocked(const std::string& path, int64_t size, const std::string& what);
  void mergeReplacedSavesLocked(Entry& newer);
  bool hasEarlierEntriesLocked(const std::string& folder) const;
  void carryOutDeletionsLocked(const std::string& folder, uint64_t savedSequence);
  void deleteNowLocked(const std::string& folder, int number);
  bool writeFileAtomically(const std::string& folder, const std::string& name, const void* data, size_t size);
  bool commitDocuments(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& documents);
  int takeNumber();

  const std::string m_temporaryFolder;
  const std::unique_ptr<UndoFileWriter> m_writer;

  std::mutex m_numberingMutex;  // the counter and the private compression buffer
  int m_lastFileNumber = 0;

  std::mutex m_mutex;  // everything below
  std::condition_variable m_changed;
  std::atomic<bool> m_cacheEnabled{true};
  bool m_delay = true;
  bool m_writerRunning = false;
  bool m_retryNow = false;
  bool m_stopping = false;
  bool m_writeFailed = false;
  // Writer passes are numbered as they start, so a flush can tell a failure of a pass it started
  // from one that was already under way when it was called.
  uint64_t m_passesStarted = 0;
  uint64_t m_lastFailedPass = 0;  // 0: none has failed
  uint64_t m_nextSequence = 1;
  std::string m_activeFolder;
  std::map<EntryKey, std::unique_ptr<Entry>> m_cache;
  std::vector<Deletion> m_deletions;
  std::mt19937 m_nameGenerator;
  std::thread m_writerThread;
  std::atomic<int64_t> m_totalBytes{0};
  // Test hook: a commit stops before its documents take their names, as a crash there would.
  bool m_stopCommitBeforeRename = false;
};
