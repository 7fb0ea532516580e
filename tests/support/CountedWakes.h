// A main run loop's waiting that counts the work other threads post to it, so that a test can wait
// until answers are queued without running them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/ConditionEventSource.h"
#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {

// Waits as the run loop's own waiting does; every wake (a post from another thread) is counted.
class CountedWakes final : public platform::RunLoopEventSource {
 public:
  bool waitAndDispatch(double timeoutSeconds) override { return m_waiting.waitAndDispatch(timeoutSeconds); }
  void wake() override {
    {
      const std::lock_guard lock(m_mutex);
      ++m_count;
    }
    m_counted.notify_all();
    m_waiting.wake();
  }

  int count() {
    const std::lock_guard lock(m_mutex);
    return m_count;
  }
  // True once count() reaches the number; false when it did not within the limit, stretched by the
  // machine's load.
  [[nodiscard]] bool waitForCount(int count, std::chrono::seconds limit = std::chrono::seconds(30)) {
    LoadScaledDeadline deadline(limit);
    std::unique_lock lock(m_mutex);
    while (!m_counted.wait_until(lock, deadline.end(), [this, count] { return m_count >= count; }))
      if (deadline.passed()) return false;
    return true;
  }

 private:
  platform::ConditionEventSource m_waiting;
  std::mutex m_mutex;
  std::condition_variable m_counted;
  int m_count = 0;
};

}  // namespace testsupport
