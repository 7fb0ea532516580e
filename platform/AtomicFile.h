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

// Writes the bytes to a new temporary file of a name of its own in the path's folder, flushes it to
// the disk and renames it over the path; false (with nothing left behind) when any step fails. The
// temporary is private until it has the file's mode, so no one reads the new contents of a private
// file meanwhile.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, const AtomicWriteOptions& options);
bool writeFileAtomically(const std::string& path, const std::string& contents, const AtomicWriteOptions& options = {});
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         const AtomicWriteOptions& options = {});

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace platform
