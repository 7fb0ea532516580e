// Reading outside files: regular files only, whole, within a bound, never blocking on a special file.
#include "platform/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

 private:
  int m_descriptor;
};

}  // namespace

OutsideFileBytes readOutsideFile(const std::string& path, size_t maxBytes) {
  OutsideFileBytes result;
  // Non-blocking so that opening a FIFO returns at once; the type check below refuses it.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    result.failure = failureOf(path, std::strerror(errno));
    return result;
  }
  struct stat status;
  if (::fstat(file.get(), &status) != 0) {
    result.failure = failureOf(path, std::strerror(errno));
    return result;
  }
  if (S_ISDIR(status.st_mode)) {
    result.failure = failureOf(path, "a folder, not a file");
    return result;
  }
  if (!S_ISREG(status.st_mode)) {
    result.failure = failureOf(path, "not a regular file");
    return result;
  }
  if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > maxBytes) {
    result.failure = failureOf(path, "a file of " + std::to_string(status.st_size) + " bytes, more than the " +
                                         std::to_string(maxBytes) + " bytes such a file may have");
    return result;
  }
  // One byte beyond the stated size shows a file that grew while it was read.
  std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size) + 1);
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result.failure = failureOf(path, std::strerror(errno));
      return result;
    }
    if (count == 0) break;
    filled += static_cast<size_t>(count);
  }
  if (filled != static_cast<size_t>(status.st_size)) {
    result.failure = failureOf(path, "changed size while it was read (" + std::to_string(status.st_size) +
                                         " bytes stated, " + std::to_string(filled) + (filled == bytes.size() ? "+" : "") +
                                         " read)");
    return result;
  }
  bytes.pop_back();
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace platform
