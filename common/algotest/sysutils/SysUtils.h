// Small process helpers: sleeping and the number of worker threads to start.
#pragma once

namespace sysutils {

// Sleeps ms milliseconds; zero and negative values return at once.
void wait_ms(int ms);

// The CPUs this process may run on (its affinity mask); never less than 1.
int getOptimalParallelThreads();

}  // namespace sysutils
