// The process-wide store over the application's temporary folder.
#include "iOSUtils/UndoDataManager/UndoDataManager.h"

#include <memory>

#include "platform/AppFolders.h"

UndoStore& UndoDataManager::store() {
  // Never destroyed: the writer thread may still run while the process exits.
  static UndoStore* const shared = new UndoStore(platform::temporaryFolder(), std::make_unique<PosixUndoFileWriter>());
  return *shared;
}
