// The failure path of ALGOTEST_ASSERT: one line in the error log, then abort.
#include "algotest/algotest/algotest_assert.h"

#include <cstdlib>

#include "algotest/algotest/algotest_log.h"

namespace algotest {

void assertionFailed(const char* file, int line, const char* function, const char* condition) {
  logError(file, line, function, "Assertion failed: %s", condition);
  std::abort();
}

}  // namespace algotest
