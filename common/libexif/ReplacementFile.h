// A file written beside the one it replaces and renamed over it only once complete.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

// Replaces a file without ever losing it: the new contents go to a uniquely named file in the
// same folder, and only a complete, flushed file is renamed over the original (atomically). A
// replacement that is abandoned or fails removes its temporary file and leaves the original as
// it was.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::string& path);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  // Creates the temporary file with the given permission bits; false with errno set.
  bool create(mode_t mode);
  bool write(const void* bytes, size_t size);
  // Flushes the new contents to the disk and closes the file; false with errno set.
  bool finish();
  // Renames the finished file over the original; false with errno set.
  bool replaceOriginal();
  const std::string& temporaryPath() const { return m_temporary_path; }

 private:
  std::string m_path;
  std::string m_temporary_path;
  FILE* m_file = nullptr;
  bool m_created = false;
  bool m_renamed = false;
};
