// The cancel of a read under way: raised from any thread, looked at by the reader before each part.
#pragma once

#include <atomic>
#include <cstddef>

namespace platform {

// Shared between whoever may stop a read (a Cancel button, a newer opening) and the reader, which
// asks before each part and stops there, so that a read stopped early holds only what it had read.
class ReadCancel {
 public:
  virtual ~ReadCancel() = default;
  void raise() { m_raised.store(true); }
  bool raised() const { return m_raised.load(); }
  // Asked by a reader before its next part, with the bytes it has read so far.
  virtual bool stopsReadAt(size_t /*bytesRead*/) const { return raised(); }

 private:
  std::atomic<bool> m_raised{false};
};

}  // namespace platform
