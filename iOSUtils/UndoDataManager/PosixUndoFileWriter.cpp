// Writing and syncing a file with POSIX calls.
#include "iOSUtils/UndoDataManager/UndoFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool PosixUndoFileWriter::writeFile(const std::string& path, const void* data, size_t size) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  const auto* bytes = static_cast<const char*>(data);
  size_t written = 0;
  bool ok = true;
  while (ok && written < size) {
    const ssize_t count = ::write(descriptor, bytes + written, size - written);
    if (count < 0 && errno == EINTR) continue;
    ok = count > 0;
    if (ok) written += static_cast<size_t>(count);
  }
  ok = ok && ::fsync(descriptor) == 0;
  return ::close(descriptor) == 0 && ok;
}
