// The engine's monotonic clock in seconds and its stack of nested timing phases.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "algotest/sysutils/PerformanceCounter.h"
#include "algotest/sysutils/ref_ptr.h"

namespace algotest {

// Algorithms open a phase when they start, mark it after their stages and close it on every exit
// path. A phase keeps its timestamps only; it produces no log or report.
class Timer {
 public:
  // Seconds since the engine clock was first used; the first call of any timer operation starts it.
  static double getTimeInSeconds();
  // Opens a phase inside the current one. workSize is the caller's unit count (pixels, bytes / 4).
  static void start(const std::string& name, int workSize);
  // Marks the innermost phase with the current time; the text is not kept. No-op without a phase.
  static void notifyTime(const char* text);
  // Closes the innermost phase. Without an open phase it is a programming error and aborts.
  static void finish();
};

// The state behind Timer. The clock is shared by the process; the phase stack belongs to the
// calling thread, so the undo writer, the selection outlines and object removal may time their
// work at the same moment without mixing their phases.
class TimerImpl {
  friend class Timer;
  friend class TimerTestApi;

  struct Phase {
    std::string name;
    ref_ptr<sysutils::PerformanceCounter> counter;
    double startTime;
    double lastNotificationTime;
    int workSize;
  };

  // The shared counter, made (and started) on first use, safely even when threads race to it.
  static const ref_ptr<sysutils::PerformanceCounter>& counter();

  // The innermost open phase is the last element.
  static thread_local std::vector<std::unique_ptr<Phase>> s_algo_stack;
};

}  // namespace algotest
