// The end of a test's wait for another process or thread, stretched by how busy the machine is.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace testsupport {

// The runnable work per core, averaged over the last minute; at least 1 (an idle machine's).
inline double loadPerCore() {
  double load = 0;
  if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf", &load) != 1) load = 0;
    std::fclose(file);
  }
  return std::max(1.0, load / std::max(1u, std::thread::hardware_concurrency()));
}

// A wait's limit is what tells a hang from a slow answer on an idle machine. With more runnable
// work than cores every process gets a share of a core, so the limit is multiplied by the load per
// core; the load is read again when the end comes, so a load that rose meanwhile extends the wait.
class LoadScaledDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LoadScaledDeadline(Clock::duration idleLimit)
      : m_start(Clock::now()), m_idleLimit(idleLimit), m_end(m_start + scaled()) {}

  // The end as far as known now.
  Clock::time_point end() const { return m_end; }
  // Whether the end has come, the load read again first.
  bool passed() {
    const Clock::time_point now = Clock::now();
    if (now < m_end) return false;
    m_end = std::max(m_end, m_start + scaled());
    return now >= m_end;
  }
  // The whole seconds waited, for failure messages.
  long long waitedSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - m_start).count();
  }

 private:
  Clock::duration scaled() const {
    return std::chrono::duration_cast<Clock::duration>(m_idleLimit * loadPerCore());
  }

  Clock::time_point m_start;
  Clock::duration m_idleLimit;
  Clock::time_point m_end;
};

}  // namespace testsupport
