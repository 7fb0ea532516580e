// Free disk space from statvfs on the temporary folder.
#include "iOSUtils/SysInfo/SysInfo.h"

#include <sys/statvfs.h>

#include <cerrno>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/AppFolders.h"

SysInfo& SysInfo::sharedInfo() {
  static SysInfo* const info = new SysInfo();
  return *info;
}

uint64_t SysInfo::getFreeDiskspace() const {
  return freeDiskspace(platform::temporaryFolder(), UndoDataManager::totalBytesInBuffer());
}

uint64_t SysInfo::freeDiskspace(const std::string& folder, uint64_t bytesWaiting) {
  struct statvfs volume {};
  uint64_t freeBytes = 0;
  if (::statvfs(folder.c_str(), &volume) == 0) {
    freeBytes = static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
  } else {
    algotest::logError(__FILE__, __LINE__, __func__,
                       algotest::PlatformString{"Error Obtaining System Memory Info: Domain = %@, Code = %ld"}, "POSIX",
                       static_cast<long>(errno));
  }
  return freeBytes > bytesWaiting ? freeBytes - bytesWaiting : 0;
}
