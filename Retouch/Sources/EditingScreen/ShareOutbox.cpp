// The outbox's folders: one per hand-over, removed a day later.
#include "Retouch/Sources/EditingScreen/ShareOutbox.h"

#include <stdlib.h>

#include <filesystem>

#include "algotest/algotest/algotest_log.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/PrivateFiles.h"

namespace fs = std::filesystem;

namespace share_outbox {

// Computed on every call from the documents folder rather than cached.
std::string outboxFolder() { return (fs::path(platform::documentsFolder()) / "Outbox").string(); }

// The name is refused when it could leave the new folder: empty, containing a slash, or "." or
// "..".
std::optional<std::string> writeFile(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") {
    ALGOTEST_LOG_ERROR("A shared file needs a plain name, not \"%s\"", fileName.c_str());
    return std::nullopt;
  }
  // mkdtemp replaces the trailing XXXXXX of this buffer in place with a unique suffix, so pattern
  // ends up as the new folder's path.
  std::string pattern = (fs::path(outboxFolder()) / "share-XXXXXX").string();
  // The outbox itself is made first, since mkdtemp only creates the last path component; the ||
  // skips mkdtemp when that fails.
  if (!platform::makePrivateFolder(outboxFolder()) || mkdtemp(pattern.data()) == nullptr) {
    ALGOTEST_LOG_ERROR("The outbox folder for %s could not be made", fileName.c_str());
    return std::nullopt;
  }
  const std::string path = (fs::path(pattern) / fileName).string();
  // mayReplace is false because the folder was just created empty, so an existing file there would
  // mean something is wrong.
  if (!platform::writeFileAtomically(path, bytes, {.mayReplace = false, .mode = platform::KPrivateFileMode})) {
    ALGOTEST_LOG_ERROR("The shared file %s could not be written", path.c_str());
    std::error_code error;
    // Only the folder mkdtemp made is removed; the error code keeps a failure here from throwing.
    fs::remove(pattern, error);
    return std::nullopt;
  }
  return path;
}

void removeFile(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  // A path is accepted only two levels below the outbox (Outbox/share-XXXXXX/name), so an
  // arbitrary path handed in cannot delete anything else.
  if (folder.parent_path() != fs::path(outboxFolder())) {
    ALGOTEST_LOG_ERROR("%s is not a file of the outbox; it stays", path.c_str());
    return;
  }
  std::error_code error;
  fs::remove(path, error);
  // The folder goes only after its file is gone, and it is removed rather than removed
  // recursively, so a folder holding anything else stays.
  if (!error) fs::remove(folder, error);
  if (error) ALGOTEST_LOG_ERROR("The outbox file %s could not be removed", path.c_str());
}

void removeFoldersOlderThan(std::chrono::system_clock::duration maxAge) {
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  // The loop stops at the first error in listing the outbox, including an outbox that does not
  // exist yet.
  for (fs::directory_iterator entry(outboxFolder(), error), end; !error && entry != end; entry.increment(error)) {
    std::error_code entryError;
    // is_directory follows symlinks, so the is_symlink test also skips links to folders; plain
    // files in the outbox stay.
    if (!entry->is_directory(entryError) || entry->is_symlink(entryError)) continue;
    const auto changed = entry->last_write_time(entryError);
    // An entry whose time cannot be read is kept. For example, with maxAge of 24 hours, a folder
    // written 25 hours ago is removed and one written 23 hours ago stays.
    if (entryError || now - changed <= maxAge) continue;
    fs::remove_all(entry->path(), entryError);
    if (entryError) ALGOTEST_LOG_ERROR("The old outbox folder %s could not be removed", entry->path().c_str());
  }
}

}  // namespace share_outbox
