// Folders and files only the user may reach.
#include "platform/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "algotest/algotest/algotest_log.h"
#include "platform/AtomicFile.h"

namespace platform {

bool makePrivateFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (::mkdir(path.c_str(), KPrivateFolderMode) != 0 && errno != EEXIST) {
    ALGOTEST_LOG_ERROR("Cannot make the folder %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  // A folder made by an older version, or under a wider umask, is closed now.
  if (::chmod(path.c_str(), KPrivateFolderMode) != 0) {
    ALGOTEST_LOG_ERROR("Others may still enter %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

int createPrivateFile(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, KPrivateFileMode);
  // O_CREAT's mode is for a new file only: one there before keeps its own until it is changed.
  if (descriptor >= 0 && ::fchmod(descriptor, KPrivateFileMode) == 0) return descriptor;
  const int failure = errno;
  ALGOTEST_LOG_ERROR("Cannot open %s for the user alone: %s", path.c_str(), std::strerror(failure));
  if (descriptor >= 0) ::close(descriptor);
  errno = failure;
  return -1;
}

std::FILE* openPrivateFile(const std::string& path) {
  const int descriptor = createPrivateFile(path);
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::fdopen(descriptor, "w+b");
  if (!file) ::close(descriptor);
  return file;
}

}  // namespace platform
