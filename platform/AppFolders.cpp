// Folder lookup from the environment and the XDG rules.
#include "platform/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "algotest/algotest/algotest_log.h"

namespace platform {
namespace {

// An absolute path from the environment, or empty (the XDG rules ignore relative paths).
std::string absolutePathFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string userHomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0]) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "/";
}

enum class FolderAccess { Shared, Private };

// The folder, created the first time it is asked for in this process: the getters run for every
// file the program writes, and each creation walks the whole path. One that could not be made is
// tried again on the next call. Only the user may enter a private folder (0700), one made before
// with a wider mode included.
std::string createdOnce(const std::filesystem::path& folder, FolderAccess access) {
  static std::mutex mutex;
  static std::set<std::string> created;
  std::string path = folder.string();
  std::lock_guard lock(mutex);
  if (!created.contains(path)) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) created.insert(path);
    if (!error && access == FolderAccess::Private) {
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, error);
      if (error) ALGOTEST_LOG_ERROR("Others may still enter %s: %s", path.c_str(), error.message().c_str());
    }
  }
  return path;
}

std::mutex& applicationFolderNameMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& applicationFolderNameStorage() {
  static std::string name = "mendora";
  return name;
}

std::string applicationFolderName() {
  std::lock_guard lock(applicationFolderNameMutex());
  return applicationFolderNameStorage();
}

// The XDG base folder named by variable, or its default below the home folder, joined with the
// given sub-folders and created when missing.
std::string xdgFolder(const char* variable, const char* homeDefault, const std::filesystem::path& below,
                      FolderAccess access = FolderAccess::Shared) {
  std::string base = absolutePathFromEnvironment(variable);
  if (base.empty()) base = userHomeFolder() + homeDefault;
  return createdOnce(std::filesystem::path(base) / below, access);
}

}  // namespace

void setApplicationFolderName(const std::string& name) {
  std::lock_guard lock(applicationFolderNameMutex());
  applicationFolderNameStorage() = name;
}

std::string executablePath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

std::string bundleFolder() {
  if (const char* bundle = std::getenv("MENDORA_BUNDLE_DIR"); bundle && bundle[0]) return bundle;
  return (std::filesystem::path(executablePath()).parent_path() / "bundle").string();
}

std::string documentsFolder() {
  return xdgFolder("XDG_DATA_HOME", "/.local/share", std::filesystem::path(applicationFolderName()) / "Documents");
}

std::string applicationHomeFolder() { return xdgFolder("XDG_STATE_HOME", "/.local/state", applicationFolderName()); }

std::string temporaryFolder() {
  return xdgFolder("XDG_STATE_HOME", "/.local/state", std::filesystem::path(applicationFolderName()) / "tmp");
}

std::string cachesFolder() { return xdgFolder("XDG_CACHE_HOME", "/.cache", applicationFolderName()); }

std::string dataFolder() {
  return xdgFolder("XDG_DATA_HOME", "/.local/share", applicationFolderName(), FolderAccess::Private);
}

std::string configFolder() {
  return xdgFolder("XDG_CONFIG_HOME", "/.config", applicationFolderName(), FolderAccess::Private);
}

std::string desktopEntriesFolder() { return xdgFolder("XDG_DATA_HOME", "/.local/share", "applications"); }

}  // namespace platform
