// Following the folder photo library's changes: folder notices gathered for a moment, then one
// library change for the registered observers.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/FolderWatcher.h"
#include "platform/PhotoLibraryChange.h"
#include "platform/PhotoLibraryFetch.h"

namespace platform {

class Timer;

class PhotoLibraryChangeObserver {
 public:
  virtual ~PhotoLibraryChangeObserver() = default;
  // Called on a thread of the global concurrent queue, as the library reports its changes; hop to
  // the main thread before touching models or screens, and never wait for it here.
  virtual void photoLibraryDidChange(std::shared_ptr<const PhotoLibraryChange> change) = 0;
};

// Watches the library folder, the pictures folder and its album folders (those appearing later and
// renamed ones included). A burst of file activity (a copy of many photos, a folder renamed) makes
// one change: the first notice opens a gathering of KGatheringSeconds, at whose end every observer
// gets one change. Made, used and destroyed on the main thread; without a folder that can be
// watched it reports nothing.
class PhotoLibraryChanges : private FolderWatcherDelegate {
 public:
  static constexpr double KGatheringSeconds = 0.3;

  explicit PhotoLibraryChanges(PhotoLibraryFetch library);
  // Waits for a delivery under way, so no observer is called afterwards.
  ~PhotoLibraryChanges() override;
  PhotoLibraryChanges(const PhotoLibraryChanges&) = delete;
  PhotoLibraryChanges& operator=(const PhotoLibraryChanges&) = delete;

  void registerChangeObserver(PhotoLibraryChangeObserver* observer);
  // Once it returns, the observer is not called again (a delivery under way is waited for).
  void unregisterChangeObserver(PhotoLibraryChangeObserver* observer);

  // Whether any folder is watched.
  bool isObserving() const { return m_watcher && !m_watchedFolders.empty(); }

 private:
  struct Observers {
    std::mutex mutex;
    std::vector<PhotoLibraryChangeObserver*> list;  // guarded by mutex
  };

  void folderDidChange(FolderWatcher& watcher, const FolderChange& change) override;
  void gatheringEnded();
  // Watches the folders that make the library now and lets go of those that no longer do.
  void watchObservedFolders();

  PhotoLibraryFetch m_library;
  std::unique_ptr<FolderWatcher> m_watcher;
  std::set<std::string> m_watchedFolders;
  std::shared_ptr<Timer> m_gathering;
  // Shared with deliveries on the concurrent queue, which may outlive this object.
  std::shared_ptr<Observers> m_observers = std::make_shared<Observers>();
};

}  // namespace platform
