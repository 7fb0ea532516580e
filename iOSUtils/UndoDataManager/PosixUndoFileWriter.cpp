// Writing and syncing a file with POSIX calls.
#include "iOSUtils/UndoDataManager/UndoFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/AtomicFile.h"

bool PosixUndoFileWriter::writeFile(const std::string& path, const void* data, size_t size) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  const bool ok = platform::writeAll(descriptor, data, size) && ::fsync(descriptor) == 0;
  return ::close(descriptor) == 0 && ok;
}
