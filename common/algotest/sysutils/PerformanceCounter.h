// The engine's monotonic performance counter, in seconds.
#pragma once

#include <cstdint>

#include "algotest/sysutils/ref_ptr.h"

namespace sysutils {

class PerformanceCounter {
 public:
  virtual ~PerformanceCounter() = default;
  virtual void restart() = 0;
  virtual double elapsedSeconds() = 0;
};

// Holds its start as whole seconds and a nanosecond remainder of the process-wide monotonic clock.
class PerformanceCounterUnix : public PerformanceCounter {
 public:
  PerformanceCounterUnix() { restart(); }
  void restart() override;
  double elapsedSeconds() override;

 private:
  int64_t m_seconds = 0;
  int64_t m_nanoseconds = 0;
};

// A counter already started at the moment of creation.
ref_ptr<PerformanceCounter> createPerformanceCounter();

}  // namespace sysutils
