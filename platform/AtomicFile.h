// Replacing a file so that a crash leaves either its old or its new contents, with the mode it is to have.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Writes every byte, again after a signal or a short write; false (errno set) when a write fails.
bool writeAll(int descriptor, const void* data, size_t size);

// The mode of a file only its owner may read and write: every file holding a secret has it.
constexpr mode_t KPrivateFileMode = 0600;

struct AtomicWriteOptions {
  // False: the rename fails (nothing left behind) when the path is taken by then, so that a new
  // file never takes the place of another.
  bool mayReplace = true;
  // The mode the file gets. None: a file replaced keeps its mode, and its owner and group where the
  // process may set them; a new file gets 0666 less the umask.
  std::optional<mode_t> mode;
};

// New contents for the file at a path, written to a new temporary file of a name of its own in the
// path's folder, given the mode the options say and flushed to the disk, and put in the file's
// place only by commit(). Several files can be prepared before any is replaced, so that a failure
// in one leaves them all as they were. The temporary is private until it has the file's mode, so no
// one reads the new contents of a private file meanwhile, and it is removed when the replacement
// ends uncommitted.
class FileReplacement {
 public:
  FileReplacement(const std::string& path, const void* data, size_t size, const AtomicWriteOptions& options = {});
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // Whether the temporary holds the new contents; errno says why not.
  bool prepared() const { return !m_temporary.empty(); }
  // Renames the temporary over the path (over a file there only when the options allow it) and
  // makes the rename durable; false, with errno set and the temporary removed, when it was not
  // prepared or the rename fails.
  bool commit();

 private:
  std::string m_path;
  std::string m_temporary;
  bool m_mayReplace;
};

// One file's replacement prepared and committed at once; false (with nothing left behind) when any
// step fails.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, const AtomicWriteOptions& options);
bool writeFileAtomically(const std::string& path, const std::string& contents, const AtomicWriteOptions& options = {});
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         const AtomicWriteOptions& options = {});

// The whole file, or nothing when it cannot be opened or read. For the program's own files only
// (its settings, presets, bundle and documents): it reads whatever the path names, without bound,
// so a FIFO would block it and a device would fill the memory. A file named by a user or a host
// is read with readOutsideFile (platform/OutsideFile.h) and a bound that fits it.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace platform
