// The run loop's waiting where there is no window system: a condition variable that wake() signals.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/RunLoop.h"

namespace platform {

class ConditionEventSource final : public RunLoopEventSource {
 public:
  bool waitAndDispatch(double timeoutSeconds) override;
  void wake() override;

 private:
  std::mutex m_mutex;
  std::condition_variable m_condition;
  bool m_woken = false;
};

}  // namespace platform
