// Watching folders for entries that appear, go, move or are written, with notices on the main run loop.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class FolderWatcher;
class RunLoop;

enum class FolderChangeKind {
  Created,       // an entry appeared in the folder
  Deleted,       // an entry was removed from the folder
  MovedOut,      // an entry was renamed away from this name (within or out of the folder)
  MovedIn,       // an entry was renamed to this name (within or into the folder)
  Written,       // a file opened for writing was closed
  FolderDeleted, // the watched folder itself was removed; no more notices come for it
  FolderMoved,   // the watched folder itself was renamed; its notices keep the path it was watched at
  Overflowed,    // the kernel dropped notices: whoever needs every change must look again
};

// One change as the kernel reported it.
struct FolderChange {
  std::string folder;  // the watched folder, as given to watchFolder (empty for Overflowed)
  std::string name;    // the entry inside it; empty when the change is about the folder itself
  FolderChangeKind kind = FolderChangeKind::Created;
  bool isFolder = false;  // the entry is a folder
  uint32_t cookie = 0;    // equal for the MovedOut and the MovedIn of one rename, 0 otherwise

  bool operator==(const FolderChange&) const = default;
};

// Receives a watcher's notices on the main thread, one per change.
class FolderWatcherDelegate {
 public:
  virtual ~FolderWatcherDelegate() = default;
  virtual void folderDidChange(FolderWatcher& watcher, const FolderChange& change) = 0;
};

// One inotify instance and the thread that reads it: a watcher serves any number of folders (not
// their subfolders). Made, told what to watch and invalidated on the main thread; its notices are
// performed on the main run loop in the order the kernel reported them, and a notice still queued
// when the watcher is invalidated (or the folder unwatched) is dropped, so the delegate may go
// right after invalidating.
class FolderWatcher {
 public:
  // A watcher of one folder, or none when there is no delegate or the folder cannot be watched
  // (missing, not a folder, not readable, no inotify).
  static std::unique_ptr<FolderWatcher> start(const std::string& folder, FolderWatcherDelegate* delegate);
  // A watcher of no folder yet, or none when there is no delegate or no inotify instance.
  static std::unique_ptr<FolderWatcher> create(FolderWatcherDelegate* delegate);

  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  // Starts watching a folder; false (logged) when it cannot be watched. Watching a folder twice
  // is watching it once.
  bool watchFolder(const std::string& folder);
  // Stops watching a folder and drops its queued notices; nothing happens for a folder not watched.
  void unwatchFolder(const std::string& folder);
  // Stops every watch and the reading thread; no notice reaches the delegate afterwards.
  void invalidate();
  bool isValid() const;

 private:
  struct Delivery;

  FolderWatcher(RunLoop& mainLoop, int inotify, int wake, FolderWatcherDelegate* delegate);
  void readUntilWoken();
  void handleEvents(const char* bytes, size_t length);
  void post(int watch, FolderChange change);
  void forgetRemovedWatch(int watch);

  RunLoop& m_mainLoop;
  int m_inotify;
  int m_wake;
  std::shared_ptr<Delivery> m_delivery;

  // watch descriptor -> folder. Changed only on the main thread, read by the reading thread.
  mutable std::mutex m_watchesMutex;
  std::map<int, std::string> m_watches;

  std::thread m_reader;
};

}  // namespace platform
