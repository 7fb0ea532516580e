// The decode budget's shares: waiting for room, giving it back.
#include "platform/DecodeBudget.h"

#include <algorithm>

namespace platform {

// A request above the whole budget is clamped to it, so it waits until nothing else is held: with
// a budget of 100, a request for 150 holds 100 once held is 0.
DecodeBudget::Share::Share(DecodeBudget& budget, uint64_t bytes)
    : m_budget(budget), m_bytes(std::min(bytes, budget.m_bytes)) {
  std::unique_lock lock(m_budget.m_mutex);
  m_budget.m_released.wait(lock, [this] { return m_budget.m_held + m_bytes <= m_budget.m_bytes; });
  m_budget.m_held += m_bytes;
}

DecodeBudget::Share::~Share() {
  {
    std::lock_guard lock(m_budget.m_mutex);
    m_budget.m_held -= m_bytes;
  }
  // All waiters are woken, since several smaller shares may fit in the room given back.
  m_budget.m_released.notify_all();
}

uint64_t DecodeBudget::held() const {
  std::lock_guard lock(m_mutex);
  return m_held;
}

}  // namespace platform
