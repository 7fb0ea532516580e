// The system clock and the virtual clock.
#include "platform/Clock.h"

#include "algotest/algotest/algotest_assert.h"

#include <chrono>

namespace platform {

double SystemClock::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void VirtualClock::advance(double seconds) {
  ALGOTEST_ASSERT(seconds >= 0.0);
  m_now += seconds;
}

}  // namespace platform
