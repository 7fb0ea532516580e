// Firing and invalidating a timer.
#include "platform/Timer.h"

namespace platform {

Timer::Timer(double interval, bool repeats, double fireDate, Callback callback)
    : m_interval(interval), m_repeats(repeats), m_fireDate(fireDate), m_callback(std::move(callback)) {}

void Timer::invalidate() {
  m_valid = false;
  m_callback = nullptr;
}

void Timer::fire() {
  if (!m_valid) return;
  // A copy, so that the callback may invalidate its own timer (which lets the original go)
  // while it runs.
  Callback callback = m_callback;
  if (!m_repeats) invalidate();
  callback(*this);
}

}  // namespace platform
