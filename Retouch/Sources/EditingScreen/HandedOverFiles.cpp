// Files handed to the program from outside.
#include "Retouch/Sources/EditingScreen/HandedOverFiles.h"

#include <filesystem>

#include "algotest/algotest/algotest_log.h"
#include "platform/AppFolders.h"

namespace handed_over_files {
namespace {

namespace fs = std::filesystem;

constexpr char KFileScheme[] = "file://";

fs::path resolved(const fs::path& path) {
  std::error_code error;
  fs::path result = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : result;
}

}  // namespace

std::string filePathOfURL(const std::string& url) {
  if (url.rfind(KFileScheme, 0) == 0) return url.substr(sizeof KFileScheme - 1);
  if (url.find("://") != std::string::npos) return {};
  return url;
}

bool isExistingRegularFile(const std::string& url) {
  const std::string path = filePathOfURL(url);
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

bool isInboxCopy(const std::string& path) {
  const fs::path inbox = resolved(fs::path(platform::temporaryFolder()) / KInboxFolderName);
  const fs::path file = resolved(path);
  const fs::path relative = file.lexically_relative(inbox);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

void deleteIfInboxCopy(const std::string& path) {
  if (!isInboxCopy(path)) return;
  std::error_code error;
  if (!fs::remove(path, error) || error)
    ALGOTEST_LOG_ERROR("Cannot delete source imported file (%s). Error message: %s", path.c_str(),
                       error ? error.message().c_str() : "no such file");
}

}  // namespace handed_over_files
