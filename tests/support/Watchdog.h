// A deadlock in a test ends the process with a message instead of hanging the run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/LoadScaledDeadline.h"

namespace mendora_test {

// Ends the process when a call does not return within the limit (stretched by the machine's
// load), so that a deadlock fails the test instead of hanging the run.
class Watchdog {
 public:
  Watchdog(std::string what, std::chrono::seconds limit)
      : m_thread([this, what = std::move(what), limit] {
          testsupport::LoadScaledDeadline deadline(limit);
          std::unique_lock<std::mutex> lock(m_mutex);
          while (!m_changed.wait_until(lock, deadline.end(), [this] { return m_done; })) {
            if (!deadline.passed()) continue;
            std::fprintf(stderr, "%s did not return within %lld s\n", what.c_str(), deadline.waitedSeconds());
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_done = false;
  std::thread m_thread;
};

}  // namespace mendora_test
