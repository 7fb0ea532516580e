// Temporary file, mode, fsync and rename, and whole-file reading.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

#include "platform/FileNames.h"

namespace platform {
namespace {

constexpr char KTemporaryTail[] = ".writing";
// Each try draws a new random name; only a folder flooded with temporaries runs out.
constexpr int KTemporaryNameTries = 100;

std::string randomLetters() {
  static constexpr char KLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof KLetters - 2);
  std::string letters(6, ' ');
  for (char& letter : letters) letter = KLetters[pick(generator)];
  return letters;
}

// A new file that no other file's name leads to: ".<name>.<random>.writing" beside the path, hidden
// so that no listing shows it, its name within the file system's limit however long the path's is.
// Its descriptor, or -1 with errno set.
int createTemporaryBeside(const std::filesystem::path& path, mode_t mode, std::string& temporary) {
  const std::string hidden = std::string(".").append(path.filename().string());
  for (int attempt = 0; attempt < KTemporaryNameTries; ++attempt) {
    const std::string name = fileNameWithin(hidden, std::string(".").append(randomLetters()).append(KTemporaryTail));
    temporary = (path.parent_path() / name).string();
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}

// The replaced file's owner and group where the process may set them (its own group otherwise),
// then its mode: changing the owner may clear set-id bits that the mode sets again.
bool takeOwnerAndMode(int descriptor, const struct stat& replaced) {
  if (::fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0 && ::fchown(descriptor, -1, replaced.st_gid) != 0) {
    // Not a member of the file's group: the file takes the process's group, as a new file would.
  }
  return ::fchmod(descriptor, replaced.st_mode & 07777) == 0;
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

}  // namespace

bool writeAll(int descriptor, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t written = 0;
  while (written < size) {
    const ssize_t count = ::write(descriptor, bytes + written, size - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    // A write that takes nothing would take nothing again.
    if (count == 0) {
      errno = EIO;
      return false;
    }
    written += static_cast<size_t>(count);
  }
  return true;
}

FileReplacement::FileReplacement(const std::string& path, const void* data, size_t size,
                                 const AtomicWriteOptions& options)
    : m_path(path), m_mayReplace(options.mayReplace) {
  struct stat replaced {};
  const bool replacing = !options.mode && ::stat(path.c_str(), &replaced) == 0;
  // A file of a set or kept mode is written private until it has that mode; a new file of no set
  // mode takes 0666 less the umask from the kernel.
  const mode_t creationMode = options.mode || replacing ? KPrivateFileMode : 0666;
  std::string temporary;
  const int descriptor = createTemporaryBeside(path, creationMode, temporary);
  if (descriptor < 0) return;
  const bool moded = options.mode ? ::fchmod(descriptor, *options.mode) == 0
                                  : !replacing || takeOwnerAndMode(descriptor, replaced);
  const bool written = moded && writeAll(descriptor, data, size) && ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed) {
    const int failure = errno;
    ::unlink(temporary.c_str());
    errno = failure;
    return;
  }
  m_temporary = std::move(temporary);
}

FileReplacement::~FileReplacement() {
  if (prepared()) ::unlink(m_temporary.c_str());
}

bool FileReplacement::commit() {
  if (!prepared()) return false;
  const std::string temporary = std::exchange(m_temporary, std::string());
  const bool renamed =
      (m_mayReplace ? std::rename(temporary.c_str(), m_path.c_str())
                    : ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, m_path.c_str(), RENAME_NOREPLACE)) == 0;
  if (!renamed) {
    const int failure = errno;
    ::unlink(temporary.c_str());
    errno = failure;
    return false;
  }
  syncFolderOf(m_path);
  return true;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size, const AtomicWriteOptions& options) {
  FileReplacement replacement(path, data, size, options);
  return replacement.commit();
}

bool writeFileAtomically(const std::string& path, const std::string& contents, const AtomicWriteOptions& options) {
  return writeFileAtomically(path, contents.data(), contents.size(), options);
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, const AtomicWriteOptions& options) {
  return writeFileAtomically(path, bytes.data(), bytes.size(), options);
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
