// The plug-in's sessions and undo files in a folder of each process, those of ended processes removed.
#include "extension/Host/ProcessSessions.h"

#include <unistd.h>

#include "extension/Host/FilesOfEndedProcesses.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/AppFolders.h"
#include "platform/PrivateFiles.h"

namespace sendalix_host {
namespace {

constexpr char KSessionsPrefix[] = "process-";
constexpr char KSessionsSuffix[] = "-sessions";

}  // namespace

std::string processSessionsFolder(pid_t process) {
  return processFilePath(platform::temporaryFolder(), KSessionsPrefix, process, KSessionsSuffix);
}

void keepSessionsInThisProcessFolder() {
  removeFilesOfEndedProcesses(platform::temporaryFolder(), KSessionsPrefix, {KSessionsSuffix});
  const std::string folder = processSessionsFolder(::getpid());
  // The sessions hold the photo's tiles: only the user may enter.
  platform::makePrivateFolder(folder);
  UndoDataManager::keepStoreIn(folder);
}

}  // namespace sendalix_host
