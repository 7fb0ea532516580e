// Holds a POSIX mutex locked for the length of a scope.
#pragma once

#include <pthread.h>

namespace sysutils {

// For classes that own a plain pthread mutex (recursive ones included) and lock it without a
// time-out; TSync is the timed alternative for TMutex.
class PosixMutexScope {
 public:
  explicit PosixMutexScope(pthread_mutex_t& mutex) : m_mutex(mutex) { pthread_mutex_lock(&m_mutex); }
  ~PosixMutexScope() { pthread_mutex_unlock(&m_mutex); }
  PosixMutexScope(const PosixMutexScope&) = delete;
  PosixMutexScope& operator=(const PosixMutexScope&) = delete;

 private:
  pthread_mutex_t& m_mutex;
};

}  // namespace sysutils
