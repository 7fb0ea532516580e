// Temporary file, fsync and rename, and whole-file reading.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

bool writeAll(int descriptor, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t written = 0;
  while (written < size) {
    const ssize_t count = ::write(descriptor, bytes + written, size - written);
    if (count < 0) return false;
    written += static_cast<size_t>(count);
  }
  return true;
}

// The rename itself is only durable once the folder's entry is on the disk.
void syncFolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

bool writeThroughTemporary(const std::string& path, const void* data, size_t size, bool mayReplace) {
  const std::string temporary = path + ".writing";
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  const bool written = writeAll(descriptor, data, size) && ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  const bool renamed =
      written && closed &&
      (mayReplace ? std::rename(temporary.c_str(), path.c_str())
                  : ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE)) == 0;
  if (!renamed) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolderOf(path);
  return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& contents) {
  return writeThroughTemporary(path, contents.data(), contents.size(), true);
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, bool mayReplace) {
  return writeThroughTemporary(path, bytes.data(), bytes.size(), mayReplace);
}

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return contents.str();
}

}  // namespace platform
