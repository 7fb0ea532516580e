// The calls a test's recording tools make, each marked with the thread it came on, for a screen's fixture to take by their beginnings.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/RunLoop.h"
#include "tests/support/RecordingTool.h"

namespace testsupport {

// The calls that start with one of the prefixes, in their order.
inline std::vector<std::string> callsStartingWith(const std::vector<std::string>& calls,
                                                  const std::vector<std::string>& prefixes) {
  std::vector<std::string> kept;
  for (const std::string& call : calls)
    for (const std::string& prefix : prefixes)
      if (call.rfind(prefix, 0) == 0) {
        kept.push_back(call);
        break;
      }
  return kept;
}

class ToolCallLog {
 public:
  // hear gets every call ("<operation> <arguments>") once it is logged, on the calling thread; it
  // may block or throw as the engine would.
  explicit ToolCallLog(std::function<void(const std::string& call)> hear) : m_hear(std::move(hear)) {}

  // Logs the calls of each tool the factory has made that is not logged yet.
  void watch(mendora_test::RecordingToolFactory& tools) {
    for (auto& [menu, tool] : tools.lastMade) {
      if (tool == nullptr || tool->onRecord) continue;
      tool->onRecord = [this](const std::string& call) {
        const std::string operation = call.substr(call.find(' ') + 1);
        {
          const std::lock_guard lock(m_mutex);
          m_calls.push_back(operation + (platform::RunLoop::isMainThread() ? " (main)" : " (worker)"));
        }
        m_hear(operation);
      };
    }
  }
  // The calls so far, each "<operation> <arguments> (<thread>)", those that start with one of the
  // prefixes; the log is emptied.
  std::vector<std::string> take(const std::vector<std::string>& prefixes) {
    const std::lock_guard lock(m_mutex);
    return callsStartingWith(std::exchange(m_calls, {}), prefixes);
  }

 private:
  std::function<void(const std::string& call)> m_hear;
  std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

}  // namespace testsupport
