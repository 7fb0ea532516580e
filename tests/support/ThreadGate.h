// A gate a thread waits in until the test opens it: the test can hold a call of the product's on
// another thread at a chosen point, see that it has got there, and let it go on.
#pragma once

#include <condition_variable>
#include <mutex>

namespace testsupport {

class ThreadGate {
 public:
  // Called on the held thread: marks the gate entered and waits until it is open.
  void pass() {
    std::unique_lock lock(m_mutex);
    m_entered = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_open; });
  }
  bool entered() {
    const std::lock_guard lock(m_mutex);
    return m_entered;
  }
  void waitUntilEntered() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_entered; });
  }
  void open() {
    const std::lock_guard lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_entered = false;
  bool m_open = false;
};

}  // namespace testsupport
