// Per-thread splitmix64 generators; a thread that was never seeded starts from a fixed seed.
#include "algotest/sysutils/Random.h"

namespace sysutils {
namespace {

constexpr uint64_t KDefaultSeed = 1;

// Each thread has its own state, and every new thread starts at the same seed.
thread_local uint64_t t_state = KDefaultSeed;

uint64_t nextState(uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

// Shifting out 33 bits leaves the top 31, from 0 to 2^31 - 1, which equals KRandomMax.
int random() { return static_cast<int>(nextState(t_state) >> 33); }

void seedRandom(uint64_t seed) { t_state = seed; }

uint64_t drawWorkerSeed() { return nextState(t_state); }

void seedWorkerRandom(uint64_t workerSeed, int workerIndex) {
  // The index is scaled before the xor so that neighbouring indices seed far-apart states; only
  // the local copy is advanced.
  uint64_t mixed = workerSeed ^ (static_cast<uint64_t>(workerIndex) * 0xD1B54A32D192ED03ull);
  t_state = nextState(mixed);
}

KeptRandomState::KeptRandomState() : m_state(t_state) {}

// Restores the state saved at construction.
KeptRandomState::~KeptRandomState() { t_state = m_state; }

}  // namespace sysutils
