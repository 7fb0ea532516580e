// The engine's random generator, used by every algorithm in place of the C library's rand().
// One state per thread, so results do not depend on how threads interleave.
#pragma once

#include <cstdint>

namespace sysutils {

constexpr int KRandomMax = 2147483647;

// The next value of the calling thread's generator, 0 to KRandomMax like rand().
int random();

// Restarts the calling thread's generator from seed.
void seedRandom(uint64_t seed);

// A worker thread started by a run seeds its generator from a value the starting thread drew
// with drawWorkerSeed() and its own index, so each run is reproducible for a given seed.
uint64_t drawWorkerSeed();
void seedWorkerRandom(uint64_t workerSeed, int workerIndex);

// Puts the calling thread's generator back, when it goes out of scope, to where it stood when it was
// made: a thread that starts a run and takes part of its seeded work goes on drawing as if it had
// only started it.
class KeptRandomState {
 public:
  KeptRandomState();
  ~KeptRandomState();
  KeptRandomState(const KeptRandomState&) = delete;
  KeptRandomState& operator=(const KeptRandomState&) = delete;

 private:
  uint64_t m_state;
};

}  // namespace sysutils
