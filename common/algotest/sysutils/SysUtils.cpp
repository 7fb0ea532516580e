// Sleeping in whole seconds then microseconds, and the worker-thread count from the affinity mask.
#include "algotest/sysutils/SysUtils.h"

#include <sched.h>
#include <unistd.h>

namespace sysutils {

void wait_ms(int ms) {
  if (ms <= 0) return;
  if (ms >= 1000) sleep(static_cast<unsigned>(ms / 1000));
  if (ms % 1000 > 0) usleep(static_cast<useconds_t>((ms % 1000) * 1000));
}

int getOptimalParallelThreads() {
  // hardware_concurrency ignores the affinity mask, so a process pinned to one core would still
  // start a thread per core; count the mask as nproc does.
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) != 0) return 1;
  const int count = CPU_COUNT(&mask);
  return count < 2 ? 1 : count;
}

}  // namespace sysutils
