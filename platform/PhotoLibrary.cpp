// Writing photos into the folder-based library, each under a name of its own.
#include "platform/PhotoLibrary.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"

namespace platform {
namespace {

// An unset variable reads as empty text, so callers only test for emptiness.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string homeFolder() { return environment("HOME"); }

// The value of the pictures line of user-dirs.dirs, with $HOME expanded; empty without one.
std::string picturesFromUserDirs() {
  // A relative XDG_CONFIG_HOME is ignored just like an unset one, falling back to $HOME/.config.
  std::string config = environment("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') config = homeFolder() + "/.config";
  std::ifstream dirs(config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(dirs, line)) {
    // This is a prefix test, so indented or commented lines never match. The first matching line
    // decides, even when its value is then rejected.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    // Quotes are removed only when they enclose the whole value. For example, "$HOME/Photos"
    // becomes the home folder followed by "/Photos".
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = homeFolder() + value.substr(5);
    // A value that is still not absolute counts as none, so the caller falls back to
    // $HOME/Pictures.
    return value.empty() || value[0] != '/' ? "" : value;
  }
  return "";
}

}  // namespace

std::string picturesFolder() {
  std::string folder = environment("XDG_PICTURES_DIR");
  if (!folder.empty() && folder[0] == '/') return folder;
  folder = picturesFromUserDirs();
  return folder.empty() ? homeFolder() + "/Pictures" : folder;
}

PhotoLibrary& PhotoLibrary::sharedLibrary() {
  // The library is allocated once and never deleted, so it stays usable during static destruction.
  // Its empty folder picks the default location on each call.
  static PhotoLibrary* const library = new PhotoLibrary("");
  return *library;
}

PhotoLibrary::PhotoLibrary(std::string folder) : m_folder(std::move(folder)) {}

std::string PhotoLibrary::folderPath() const { return m_folder.empty() ? picturesFolder() + "/Mendora" : m_folder; }

std::string PhotoLibrary::folder() const {
  std::string folder = folderPath();
  std::error_code ignored;
  // Creation errors are ignored here; a folder that could not be made shows up when a write's open
  // fails.
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

void PhotoLibrary::writeImageDataToSavedPhotosAlbum(const std::vector<uint8_t>& bytes,
                                                    const std::optional<PropertyList>&, const std::string& extension,
                                                    const Completion& completion) {
  const std::string base = folder();
  // O_EXCL picks the first free number, so two saves never overwrite each other or a user's file.
  for (int number = 1; number < 1000000; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.", number);
    const std::string path = base + "/" + name + extension;
    // A new photo's mode is 0666 less the user's umask, as any program's new file.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only an existing name moves on to the next number; any other open failure ends the write.
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) {
      const std::string error = "Cannot create " + path + ": " + std::strerror(errno);
      completion(&error);
      return;
    }
    const bool written = writeAll(descriptor, bytes.data(), bytes.size());
    // errno is saved before close can overwrite it. When the write succeeded but close failed,
    // close's errno is reported instead. Either way the partial file is removed.
    const int savedErrno = errno;
    if (::close(descriptor) != 0 || !written) {
      ::unlink(path.c_str());
      const std::string error = "Cannot write " + path + ": " + std::strerror(written ? errno : savedErrno);
      completion(&error);
      return;
    }
    // The path is recorded only after the bytes are written and the file is closed.
    m_lastWritten = path;
    completion(nullptr);
    return;
  }
  const std::string error = "No free file name in " + base;
  completion(&error);
}

}  // namespace platform
