// The process-wide store over the application's temporary folder.
#include "iOSUtils/UndoDataManager/UndoDataManager.h"

#include <cstdlib>
#include <memory>

#include "platform/AppFolders.h"

UndoStore& UndoDataManager::store() {
  // Never destroyed: the writer thread may still run while the process exits. A writer whose
  // last run has ended is joined at exit rather than left behind as a finished, unjoined thread.
  static UndoStore* const shared = [] {
    auto* created = new UndoStore(platform::temporaryFolder(), std::make_unique<PosixUndoFileWriter>());
    std::atexit([] { UndoDataManager::store().joinEndedWriter(); });
    return created;
  }();
  return *shared;
}
