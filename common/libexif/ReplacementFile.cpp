// A file written beside the one it replaces and renamed over it only once complete.
#include "libexif/ReplacementFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

ReplacementFile::ReplacementFile(const std::string& path) : m_path(path), m_temporary_path(path + ".XXXXXX") {}

ReplacementFile::~ReplacementFile() {
  if (m_file) std::fclose(m_file);
  if (m_created && !m_renamed) unlink(m_temporary_path.c_str());
}

bool ReplacementFile::create(mode_t mode) {
  const int descriptor = mkstemp(m_temporary_path.data());
  if (descriptor < 0) return false;
  m_created = true;
  // mkstemp makes the file private; the replacement keeps the original's permissions.
  if (fchmod(descriptor, mode & 07777) != 0) {
    close(descriptor);
    return false;
  }
  m_file = fdopen(descriptor, "wb");
  if (!m_file) close(descriptor);
  return m_file != nullptr;
}

bool ReplacementFile::write(const void* bytes, size_t size) { return std::fwrite(bytes, 1, size, m_file) == size; }

bool ReplacementFile::finish() {
  FILE* file = std::exchange(m_file, nullptr);
  // Durable before the rename can make the new contents visible under the original's name.
  const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  return std::fclose(file) == 0 && flushed;
}

bool ReplacementFile::replaceOriginal() {
  m_renamed = std::rename(m_temporary_path.c_str(), m_path.c_str()) == 0;
  return m_renamed;
}
