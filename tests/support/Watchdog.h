// A deadlock in a test ends the process with a message instead of hanging the run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace mendora_test {

// Ends the process when a call does not return within the limit, so that a deadlock fails the
// test instead of hanging the run.
class Watchdog {
 public:
  Watchdog(std::string what, std::chrono::seconds limit)
      : m_thread([this, what = std::move(what), limit] {
          std::unique_lock<std::mutex> lock(m_mutex);
          if (!m_changed.wait_for(lock, limit, [this] { return m_done; })) {
            std::fprintf(stderr, "%s did not return within %lld s\n", what.c_str(), static_cast<long long>(limit.count()));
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
