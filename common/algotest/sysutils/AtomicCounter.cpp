// Atomic counters: sequentially consistent operations on heap-allocated integers.
#include "algotest/sysutils/AtomicCounter.h"

namespace sysutils {

AtomicCounter* atomicAlloc(int initial) { return new AtomicCounter(initial); }

void atomicInc(AtomicCounter* counter) { counter->fetch_add(1); }

bool atomicDecAndZeroTest(AtomicCounter* counter) { return counter->fetch_sub(1) == 1; }

int atomicRead(const AtomicCounter* counter) { return counter->load(); }

void atomicFree(AtomicCounter* counter) { delete counter; }

}  // namespace sysutils
