// Performance counters over CLOCK_MONOTONIC, measured from the first tick read in the process.
#include "algotest/sysutils/PerformanceCounter.h"

#include <time.h>

#include <cmath>

namespace sysutils {
namespace {

uint64_t readTicks() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

// The process-wide time base, fixed by the first read of any counter.
struct ClockState {
  double nanosecondsPerTick = 1.0;  // CLOCK_MONOTONIC ticks are nanoseconds
  uint64_t origin = readTicks();
};

// Current time since the origin as whole seconds and a nanosecond remainder.
void readNow(int64_t& seconds, int64_t& nanoseconds) {
  static const ClockState clock;  // initialised once even when threads race to the first read
  const uint64_t ticks = readTicks();
  const double ns = clock.nanosecondsPerTick * static_cast<double>(ticks - clock.origin);
  seconds = static_cast<int64_t>(std::trunc(ns * 1e-9));
  nanoseconds = static_cast<int64_t>(std::trunc(ns - static_cast<double>(seconds) * 1000000000.0));
}

}  // namespace

void PerformanceCounterUnix::restart() { readNow(m_seconds, m_nanoseconds); }

double PerformanceCounterUnix::elapsedSeconds() {
  int64_t seconds, nanoseconds;
  readNow(seconds, nanoseconds);
  return static_cast<double>(seconds - m_seconds) + static_cast<double>(nanoseconds - m_nanoseconds) * 1e-9;
}

ref_ptr<PerformanceCounter> createPerformanceCounter() {
  return ref_ptr<PerformanceCounter>(new PerformanceCounterUnix());
}

}  // namespace sysutils
