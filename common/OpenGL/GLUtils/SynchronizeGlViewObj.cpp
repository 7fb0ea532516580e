// The process-wide GL lock.
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"

#include "algotest/algotest/algotest_log.h"

SynchronizeGlViewObj* SynchronizeGlViewObj::m_obj = nullptr;

SynchronizeGlViewObj::SynchronizeGlViewObj() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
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

int SynchronizeGlViewObj::lock() { return pthread_mutex_lock(&m_mutex); }

int SynchronizeGlViewObj::unlock() { return pthread_mutex_unlock(&m_mutex); }

int SynchronizeGlViewObj::smartlock() { return m_tryLockMode ? pthread_mutex_trylock(&m_mutex) : lock(); }

void SynchronizeGlViewObj::smartLockUsingTryLock() { m_tryLockMode = true; }
