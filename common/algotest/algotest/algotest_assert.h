// Assertions on the engine's own invariants: a broken one is logged and stops the process.
#pragma once

namespace algotest {

// Logs "Assertion failed: <condition>" with the caller's position and aborts.
[[noreturn]] void assertionFailed(const char* file, int line, const char* function, const char* condition);

}  // namespace algotest

// Active in every build type: these guard callers' preconditions whose violation would corrupt
// memory, not checks worth compiling out.
#define ALGOTEST_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::algotest::assertionFailed(__FILE__, __LINE__, __func__, #condition))
