// The engine's fatal assertion: a broken invariant of our own code is logged, then the process aborts.
#pragma once

#include "algotest/algotest/algotest_log.h"

#include <cstdlib>

// Logs "Assertion failed: <condition text>" under the calling function and aborts when the
// condition is false. Always on: the engine relies on it in release builds too.
#define ALGOTEST_ASSERT(condition)                                  \
  do {                                                              \
    if (!(condition)) {                                             \
      ALGOTEST_LOG_ERROR("Assertion failed: %s", #condition);       \
      std::abort();                                                 \
    }                                                               \
  } while (false)
