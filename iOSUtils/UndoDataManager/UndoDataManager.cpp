// The process-wide store over the application's temporary folder or the folder named for it.
#include "iOSUtils/UndoDataManager/UndoDataManager.h"

#include <cstdlib>
#include <memory>
#include <mutex>

#include "algotest/algotest/algotest_log.h"
#include "platform/AppFolders.h"

namespace {

// Where the store is kept: empty for the application's temporary folder; made once the store is.
struct UndoStorePlace {
  std::mutex mutex;
  std::string folder;
  bool storeMade = false;
};

UndoStorePlace& undoStorePlace() {
  static auto* const place = new UndoStorePlace();
  return *place;
}

// The store's folder, fixed from now on.
std::string undoStoreFolder() {
  UndoStorePlace& place = undoStorePlace();
  std::unique_lock lock(place.mutex);
  place.storeMade = true;
  const std::string named = place.folder;
  lock.unlock();
  return named.empty() ? platform::temporaryFolder() : named;
}

}  // namespace

void UndoDataManager::keepStoreIn(const std::string& folder) {
  UndoStorePlace& place = undoStorePlace();
  std::lock_guard lock(place.mutex);
  if (place.storeMade && place.folder != folder) {
    ALGOTEST_LOG_ERROR("The undo store is already kept in %s; it cannot move to %s",
                       place.folder.empty() ? "the temporary folder" : place.folder.c_str(), folder.c_str());
    std::abort();
  }
  place.folder = folder;
}

UndoStore& UndoDataManager::store() {
  // Never destroyed: the writer thread may still run while the process exits. A writer whose
  // last run has ended is joined at exit rather than left behind as a finished, unjoined thread.
  static UndoStore* const shared = [] {
    auto* created = new UndoStore(undoStoreFolder(), std::make_unique<PosixUndoFileWriter>());
    std::atexit([] { UndoDataManager::store().joinEndedWriter(); });
    return created;
  }();
  return *shared;
}
