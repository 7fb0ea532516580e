// A gate a thread waits in until the test opens it: the test can hold a call of the product's on
// another thread at a chosen point, see that it has got there, and let it go on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {

// Both waits end at a limit stretched by the machine's load: a call that never comes fails the
// test, and a test that ends without opening the gate (a failed assertion) does not leave the held
// thread waiting for ever.
class ThreadGate {
 public:
  static constexpr std::chrono::seconds KDefaultWait{30};

  // A test's gate often goes at the end of its scope while the thread it let go has not yet come
  // out of pass(): the gate opens and waits for it, so that thread never reads a gate that is gone.
  ~ThreadGate() {
    std::unique_lock lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_passing == 0; });
  }

  // Called on the held thread: marks the gate entered and waits until it is open, or until the
  // limit, after which the thread goes on as if it had been opened (the test has failed by then).
  void pass(std::chrono::seconds wait = KDefaultWait) {
    std::unique_lock lock(m_mutex);
    m_entered = true;
    ++m_passing;
    m_changed.notify_all();
    if (!waitFor(lock, wait, [this] { return m_open; }))
      std::fprintf(stderr, "the thread gate was not opened within the limit: the held thread goes on\n");
    --m_passing;
    m_changed.notify_all();
  }
  bool entered() {
    const std::lock_guard lock(m_mutex);
    return m_entered;
  }
  // True once a thread has entered; false when none did within the limit.
  [[nodiscard]] bool waitUntilEntered(std::chrono::seconds wait = KDefaultWait) {
    std::unique_lock lock(m_mutex);
    return waitFor(lock, wait, [this] { return m_entered; });
  }
  void open() {
    const std::lock_guard lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }

 private:
  template <typename Condition>
  bool waitFor(std::unique_lock<std::mutex>& lock, std::chrono::seconds wait, Condition condition) {
    LoadScaledDeadline deadline(wait);
    while (!m_changed.wait_until(lock, deadline.end(), condition))
      if (deadline.passed()) return false;
    return true;
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_entered = false;
  bool m_open = false;
  int m_passing = 0;  // threads inside pass()
};

}  // namespace testsupport
