// The run loop's waiting where there is no window system.
#include "platform/ConditionEventSource.h"

#include <chrono>

namespace platform {

bool ConditionEventSource::waitAndDispatch(double timeoutSeconds) {
  std::unique_lock lock(m_mutex);
  auto woken = [this] { return m_woken; };
  if (timeoutSeconds < 0) {
    m_condition.wait(lock, woken);
  } else if (timeoutSeconds > 0) {
    m_condition.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), woken);
  }
  m_woken = false;
  return false;
}

void ConditionEventSource::wake() {
  {
    std::lock_guard lock(m_mutex);
    m_woken = true;
  }
  m_condition.notify_one();
}

}  // namespace platform
