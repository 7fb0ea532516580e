// Recursive mutex with a polling timed lock (pauses of 1, 3, 5 ... ms) and its scoped lock.
#include "algotest/sysutils/TMutex.h"

#include "algotest/sysutils/SysUtils.h"
#include "algotest/sysutils/TCommonException.h"

namespace sysutils {

ref_ptr<TMutexImplementation> TMutexImplementation::createMutex() {
  return ref_ptr<TMutexImplementation>(new TUnixMutexImplementation());
}

TUnixMutexImplementation::TUnixMutexImplementation() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  const int error = pthread_mutex_init(&m_mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  if (error != 0) throw TCommonException("Can't init mutex", error);
}

TUnixMutexImplementation::~TUnixMutexImplementation() { pthread_mutex_destroy(&m_mutex); }

bool TUnixMutexImplementation::tryLock(int timeoutMs) {
  if (timeoutMs < 0) return false;
  int waited = 0;
  int step = 1;
  do {
    if (pthread_mutex_trylock(&m_mutex) == 0 || pthread_mutex_trylock(&m_mutex) == 0) return true;
    wait_ms(step);
    waited += step;
    step += 2;
  } while (waited <= timeoutMs);
  return false;
}

void TUnixMutexImplementation::unlock() { pthread_mutex_unlock(&m_mutex); }

TSync::TSync(const TMutex& mutex, int timeoutMs, const char* /*file*/, int /*line*/) : m_mutex(mutex) {
  // On a throw the member's destructor gives the reference back.
  if (!m_mutex->lock(timeoutMs)) throw TException<CDeadlock>();
}

TSync::~TSync() {
  m_mutex->unlock();
}

}  // namespace sysutils
