// Test-only view of the calling thread's timing phases.
#pragma once

#include <string>

#include "algotest/algotest/Timer.h"

namespace algotest {

class TimerTestApi {
 public:
  static int openPhases() { return static_cast<int>(TimerImpl::s_algo_stack.size()); }
  // The innermost phase, counted from 0; depth 1 is the one it nests in.
  static const std::string& phaseName(int depth) { return phase(depth).name; }
  static double phaseStartTime(int depth) { return phase(depth).startTime; }
  static double phaseLastNotificationTime(int depth) { return phase(depth).lastNotificationTime; }
  static int phaseWorkSize(int depth) { return phase(depth).workSize; }

 private:
  static const TimerImpl::Phase& phase(int depth) {
    return *TimerImpl::s_algo_stack[TimerImpl::s_algo_stack.size() - 1 - depth];
  }
};

}  // namespace algotest
