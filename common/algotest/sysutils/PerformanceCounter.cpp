// Performance counters over CLOCK_MONOTONIC, measured from the first tick read in the process.
#include "algotest/sysutils/PerformanceCounter.h"

#include <time.h>

#include <cmath>

namespace sysutils {
namespace {

struct ClockState {
  bool initialised = false;
  double nanosecondsPerTick = 1.0;
  uint64_t origin = 0;
};

ClockState g_clock;

uint64_t readTicks() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

// Current time since the origin as whole seconds and a nanosecond remainder. The first read in
// the process sets the origin; the race of two first reads stores valid values either way.
void readNow(int64_t& seconds, int64_t& nanoseconds) {
  const uint64_t ticks = readTicks();
  if (!g_clock.initialised) {
    g_clock.nanosecondsPerTick = 1.0;  // CLOCK_MONOTONIC ticks are nanoseconds
    g_clock.origin = ticks;
    g_clock.initialised = true;
  }
  const double ns = g_clock.nanosecondsPerTick * static_cast<double>(ticks - g_clock.origin);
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
