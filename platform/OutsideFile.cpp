// Reading outside files: regular files only, whole, within a bound, never blocking on a special file.
#include "platform/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string failureOf(const std::string& path, const std::string& reason) { return path + ": " + reason; }

// Closes the descriptor on every path out.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
  ~Descriptor() {
    if (m_descriptor >= 0) ::close(m_descriptor);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_descriptor; }
  void release() { m_descriptor = -1; }

 private:
  int m_descriptor;
};

// Non-blocking so that opening a FIFO returns at once; the type check refuses it.
int openWithoutBlocking(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

// Why the open descriptor (negative when the open failed) is no regular file of at most maxBytes;
// empty, with its size set, when it is one.
std::string refusalOf(const std::string& path, int descriptor, size_t maxBytes, size_t& size) {
  if (descriptor < 0) return failureOf(path, std::strerror(errno));
  struct stat status;
  if (::fstat(descriptor, &status) != 0) return failureOf(path, std::strerror(errno));
  if (S_ISDIR(status.st_mode)) return failureOf(path, "a folder, not a file");
  if (!S_ISREG(status.st_mode)) return failureOf(path, "not a regular file");
  if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > maxBytes) {
    return failureOf(path, "a file of " + std::to_string(status.st_size) + " bytes, more than the " +
                               std::to_string(maxBytes) + " bytes such a file may have");
  }
  size = static_cast<size_t>(status.st_size);
  return {};
}

}  // namespace

OutsideFileStream openOutsideFile(const std::string& path, size_t maxBytes) {
  OutsideFileStream result;
  Descriptor file(openWithoutBlocking(path));
  size_t size = 0;
  result.failure = refusalOf(path, file.get(), maxBytes, size);
  if (!result.opened()) return result;
  result.file.reset(::fdopen(file.get(), "rb"));
  if (!result.file) {
    result.failure = failureOf(path, std::strerror(errno));
    return result;
  }
  // The stream closes the descriptor from now on.
  file.release();
  return result;
}

OutsideFileBytes readOutsideFile(const std::string& path, size_t maxBytes, const ReadCancel* cancel) {
  OutsideFileBytes result;
  const Descriptor file(openWithoutBlocking(path));
  size_t size = 0;
  result.failure = refusalOf(path, file.get(), maxBytes, size);
  if (!result.read()) return result;
  // One byte beyond the stated size shows a file that grew while it was read. The memory is
  // reserved at once but filled (and zeroed) a part at a time, so a cancel is heard within a part.
  const size_t wanted = size + 1;
  std::vector<uint8_t> bytes;
  bytes.reserve(wanted);
  size_t filled = 0;
  while (filled < wanted) {
    if (cancel != nullptr && cancel->stopsReadAt(filled)) {
      result.failure = failureOf(path, "the reading was cancelled");
      return result;
    }
    const size_t part = std::min(wanted - filled, KOutsideFileReadPartBytes);
    bytes.resize(filled + part);
    const ssize_t count = ::read(file.get(), bytes.data() + filled, part);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result.failure = failureOf(path, std::strerror(errno));
      return result;
    }
    if (count == 0) break;
    filled += static_cast<size_t>(count);
  }
  if (filled != size) {
    result.failure = failureOf(path, "changed size while it was read (" + std::to_string(size) +
                                         " bytes stated, " + std::to_string(filled) + (filled == wanted ? "+" : "") +
                                         " read)");
    return result;
  }
  bytes.resize(size);
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace platform
