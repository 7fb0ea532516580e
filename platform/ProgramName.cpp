// The process's one program name, and the abort when it is asked for too early or fixed twice.
#include "platform/ProgramName.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "algotest/algotest/algotest_log.h"

namespace platform {
namespace {

struct NameState {
  std::mutex mutex;
  std::optional<std::string> name;
};

// The state is allocated once and never freed. It therefore stays usable in code that runs during
// static destruction, and the function-local static makes the first call's construction
// thread-safe.
NameState& programNameState() {
  static auto* const nameState = new NameState();
  return *nameState;
}

}  // namespace

void ProgramName::fix(const std::string& name) {
  NameState& nameState = programNameState();
  std::lock_guard lock(nameState.mutex);
  // Fixing the same name again passes and only rewrites it. Only a second name that differs aborts
  // the process.
  if (nameState.name && *nameState.name != name) {
    ALGOTEST_LOG_ERROR("The program's name is fixed as \"%s\"; \"%s\" cannot replace it: its folders and settings "
                       "may already be in use",
                       nameState.name->c_str(), name.c_str());
    std::abort();
  }
  nameState.name = name;
}

std::string ProgramName::fixed() {
  NameState& nameState = programNameState();
  std::lock_guard lock(nameState.mutex);
  if (!nameState.name) {
    ALGOTEST_LOG_ERROR("A folder or a setting was asked for before the program's name was fixed: it would be "
                       "another program's");
    std::abort();
  }
  return *nameState.name;
}

// After this, fixed() aborts until fix() is called again, and fix() accepts any name.
void ProgramName::forget() {
  NameState& nameState = programNameState();
  std::lock_guard lock(nameState.mutex);
  nameState.name.reset();
}

}  // namespace platform
