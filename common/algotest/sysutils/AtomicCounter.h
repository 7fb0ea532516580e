// Process-wide atomic reference counters, shared between objects that do not know each other's type.
#pragma once

#include <atomic>

namespace sysutils {

using AtomicCounter = std::atomic<int>;

AtomicCounter* atomicAlloc(int initial);
void atomicInc(AtomicCounter* counter);
// True exactly when the value before the decrement was 1.
bool atomicDecAndZeroTest(AtomicCounter* counter);
int atomicRead(const AtomicCounter* counter);
void atomicFree(AtomicCounter* counter);

}  // namespace sysutils
