// Pinning the calling thread to the first CPUs it may run on, for benchmarks that set a thread count.
#pragma once

#include <sched.h>

// Pins the calling thread (the whole process when it has no other threads yet) to the first n CPUs
// its affinity allows; false when it allows fewer.
inline bool pinToFirstCpus(int n) {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < n) return false;
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < n; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    CPU_SET(cpu, &chosen);
    ++taken;
  }
  return sched_setaffinity(0, sizeof chosen, &chosen) == 0;
}
