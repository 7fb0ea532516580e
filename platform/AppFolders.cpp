// Folder lookup from the environment and the XDG rules.
#include "platform/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/PrivateFiles.h"
#include "platform/ProgramName.h"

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
    bool made = false;
    if (access == FolderAccess::Private) {
      made = makePrivateFolder(path);
    } else {
      std::error_code error;
      std::filesystem::create_directories(folder, error);
      made = !error;
    }
    if (made) created.insert(path);
  }
  return path;
}

// The XDG base folder named by variable, or its default below the home folder.
std::filesystem::path xdgBaseFolder(const char* variable, const char* homeDefault) {
  std::string base = absolutePathFromEnvironment(variable);
  if (base.empty()) base = userHomeFolder() + homeDefault;
  return base;
}

// The program's own folder in the XDG base folder, or a folder inside it, created when missing.
// Each holds photos, sessions or secrets: only the user may enter them, the program's folder too.
std::string programFolder(const char* variable, const char* homeDefault, const char* inside = nullptr) {
  const std::filesystem::path folder = xdgBaseFolder(variable, homeDefault) / ProgramName::fixed();
  const std::string path = createdOnce(folder, FolderAccess::Private);
  return inside ? createdOnce(folder / inside, FolderAccess::Private) : path;
}

}  // namespace

std::string executablePath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

std::string bundleFolder() {
  if (const char* bundle = std::getenv("MENDORA_BUNDLE_DIR"); bundle && bundle[0]) return bundle;
  return (std::filesystem::path(executablePath()).parent_path() / "bundle").string();
}

std::string documentsFolder() { return programFolder("XDG_DATA_HOME", "/.local/share", "Documents"); }

std::string applicationHomeFolder() { return programFolder("XDG_STATE_HOME", "/.local/state"); }

std::string temporaryFolder() { return programFolder("XDG_STATE_HOME", "/.local/state", "tmp"); }

std::string cachesFolder() { return programFolder("XDG_CACHE_HOME", "/.cache"); }

std::string dataFolder() { return programFolder("XDG_DATA_HOME", "/.local/share"); }

std::string configFolder() { return programFolder("XDG_CONFIG_HOME", "/.config"); }

std::string desktopEntriesFolder() {
  return createdOnce(xdgBaseFolder("XDG_DATA_HOME", "/.local/share") / "applications", FolderAccess::Shared);
}

}  // namespace platform
