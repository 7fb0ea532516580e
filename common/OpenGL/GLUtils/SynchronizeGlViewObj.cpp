// The process-wide GL lock.
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"

#include <atomic>

#include "algotest/algotest/algotest_log.h"

// Null until the first getSynchronizeGlViewObj call assigns it.
SynchronizeGlViewObj* SynchronizeGlViewObj::m_obj = nullptr;

namespace {

// Atomic so that setOwnerHooks on one thread never races with lock or unlock on another.
std::atomic<SynchronizeGlViewObj::OwnerHook> g_acquired{nullptr};
std::atomic<SynchronizeGlViewObj::OwnerHook> g_released{nullptr};
// How deep the calling thread holds the mutex.
thread_local int t_depth = 0;

// Runs after every successful take. Only the outermost one, with the depth going from 0 to 1,
// calls the acquired hook; nested takes only count.
void took() {
  if (t_depth++ > 0) return;
  if (const SynchronizeGlViewObj::OwnerHook hook = g_acquired.load()) hook();
}

}  // namespace

void SynchronizeGlViewObj::setOwnerHooks(OwnerHook acquired, OwnerHook released) {
  g_acquired.store(acquired);
  g_released.store(released);
}

SynchronizeGlViewObj::SynchronizeGlViewObj() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Recursive so that a thread holding the lock can take it again; t_depth counts these nested
  // takes.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  if (pthread_mutex_init(&m_mutex, &attributes) != 0) {
    algotest::logError(__FILE__, __LINE__, "SynchronizeGlViewObj", "mutex init : failed");
  }
  pthread_mutexattr_destroy(&attributes);
}

SynchronizeGlViewObj* SynchronizeGlViewObj::getSynchronizeGlViewObj() {
  // A background job may ask before the main thread does: the guarded initialisation of a local
  // static creates the one object exactly once and publishes it to every thread.
  static SynchronizeGlViewObj* const created = (m_obj = new SynchronizeGlViewObj());
  return created;
}

int SynchronizeGlViewObj::lock() {
  const int result = pthread_mutex_lock(&m_mutex);
  if (result == 0) took();
  return result;
}

int SynchronizeGlViewObj::unlock() {
  // The released hook runs while the mutex is still held, so the engine context is detached before
  // another thread can take the lock.
  if (--t_depth == 0)
    if (const OwnerHook hook = g_released.load()) hook();
  return pthread_mutex_unlock(&m_mutex);
}

int SynchronizeGlViewObj::smartlock() {
  if (!m_tryLockMode) return lock();
  const int result = pthread_mutex_trylock(&m_mutex);
  if (result == 0) took();
  return result;
}

// Raises the depth without calling took, so the acquired hook does not run for a frame.
bool SynchronizeGlViewObj::tryLockForFrame() {
  if (pthread_mutex_trylock(&m_mutex) != 0) return false;
  ++t_depth;
  return true;
}

void SynchronizeGlViewObj::smartLockUsingTryLock() { m_tryLockMode = true; }

int SynchronizeGlViewObj::unlockEntirely() {
  // Copied first because each unlock lowers t_depth. A depth of 3 gives three unlocks, and the
  // hook runs on the last.
  const int depth = t_depth;
  for (int level = 0; level < depth; ++level) unlock();
  return depth;
}

void SynchronizeGlViewObj::relock(int depth) {
  // The first lock brings the depth back from 0 and runs the acquired hook again.
  for (int level = 0; level < depth; ++level) lock();
}
