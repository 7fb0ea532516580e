// The engine clock and the per-thread stack of timing phases.
#include "algotest/algotest/Timer.h"

#include <cstdlib>

#include "algotest/algotest/algotest_log.h"

namespace algotest {

// Each thread starts with its own empty stack.
thread_local std::vector<std::unique_ptr<TimerImpl::Phase>> TimerImpl::s_algo_stack;

const ref_ptr<sysutils::PerformanceCounter>& TimerImpl::counter() {
  // A function-local static is initialised once, thread-safely, on the first call, and that call
  // starts the clock.
  static const ref_ptr<sysutils::PerformanceCounter> s_counter = sysutils::createPerformanceCounter();
  return s_counter;
}

double Timer::getTimeInSeconds() { return TimerImpl::counter()->elapsedSeconds(); }

void Timer::start(const std::string& name, int workSize) {
  const ref_ptr<sysutils::PerformanceCounter>& counter = TimerImpl::counter();
  const double now = counter->elapsedSeconds();
  // The start time and the last notification time both begin at now.
  TimerImpl::s_algo_stack.push_back(std::make_unique<TimerImpl::Phase>(TimerImpl::Phase{name, counter, now, now, workSize}));
}

void Timer::notifyTime(const char*) {
  if (TimerImpl::s_algo_stack.empty()) return;
  TimerImpl::Phase& phase = *TimerImpl::s_algo_stack.back();
  // Only the innermost phase is marked; outer phases keep their earlier marks.
  phase.lastNotificationTime = phase.counter->elapsedSeconds();
}

void Timer::finish() {
  // Popping an empty vector is undefined behaviour, so an unbalanced finish is logged and aborts
  // instead.
  if (TimerImpl::s_algo_stack.empty()) {
    logError(__FILE__, __LINE__, "getTimer", "Assertion \"%s\" failed", "s_algo_stack.size()>0");
    std::abort();
  }
  // Destroying the unique_ptr frees the phase; its timestamps are not reported anywhere.
  TimerImpl::s_algo_stack.pop_back();
}

}  // namespace algotest
