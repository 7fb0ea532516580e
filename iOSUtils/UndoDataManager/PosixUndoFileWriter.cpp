// Writing and syncing a file with POSIX calls.
#include "iOSUtils/UndoDataManager/UndoFileWriter.h"

#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/PrivateFiles.h"

// Undo blobs and session documents hold the photo's pixels: the user's alone.
bool PosixUndoFileWriter::writeFile(const std::string& path, const void* data, size_t size) {
  const int descriptor = platform::createPrivateFile(path);
  if (descriptor < 0) return false;
  const bool ok = platform::writeAll(descriptor, data, size) && ::fsync(descriptor) == 0;
  return ::close(descriptor) == 0 && ok;
}
