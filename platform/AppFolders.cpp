// Folder lookup from the environment and the XDG rules.
#include "platform/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// An absolute path from the environment, or empty (the XDG rules ignore relative paths).
std::string absolutePathFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0]) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "/";
}

}  // namespace

std::string bundleFolder() {
  if (const char* bundle = std::getenv("MENDORA_BUNDLE_DIR"); bundle && bundle[0]) return bundle;
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return (executable.parent_path() / "bundle").string();
}

std::string documentsFolder() {
  std::string dataHome = absolutePathFromEnvironment("XDG_DATA_HOME");
  if (dataHome.empty()) dataHome = homeFolder() + "/.local/share";
  const std::filesystem::path documents = std::filesystem::path(dataHome) / "mendora" / "Documents";
  std::error_code error;
  std::filesystem::create_directories(documents, error);
  return documents.string();
}

}  // namespace platform
