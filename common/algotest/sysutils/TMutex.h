// The engine's recursive mutex with a polling timed lock, and the scoped lock that throws on time-out.
#pragma once

#include <pthread.h>

#include "algotest/sysutils/ref_ptr.h"

namespace sysutils {

class TMutexImplementation {
 public:
  virtual ~TMutexImplementation() = default;
  // Same as tryLock with the same time-out.
  virtual bool lock(int timeoutMs) { return tryLock(timeoutMs); }
  // Waits up to timeoutMs for the mutex; a negative time-out fails at once.
  virtual bool tryLock(int timeoutMs) = 0;
  virtual void unlock() = 0;

  static ref_ptr<TMutexImplementation> createMutex();
};

// One recursive POSIX mutex.
class TUnixMutexImplementation : public TMutexImplementation {
 public:
  // Throws TCommonException("Can't init mutex", error) when the mutex cannot be made.
  TUnixMutexImplementation();
  ~TUnixMutexImplementation() override;
  TUnixMutexImplementation(const TUnixMutexImplementation&) = delete;
  TUnixMutexImplementation& operator=(const TUnixMutexImplementation&) = delete;

  bool tryLock(int timeoutMs) override;
  void unlock() override;

 private:
  pthread_mutex_t m_mutex;
};

// Copies of a TMutex share one mutex.
class TMutex : public ref_ptr<TMutexImplementation> {
 public:
  TMutex() : ref_ptr<TMutexImplementation>(TMutexImplementation::createMutex()) {}
};

// Scoped lock. Keeps its own reference to the mutex so that it outlives any owner while held.
class TSync {
 public:
  // Throws TException<CDeadlock> when the mutex cannot be taken within timeoutMs.
  // The source position is accepted for the caller's convenience.
  TSync(const TMutex& mutex, int timeoutMs, const char* file, int line);
  ~TSync();
  TSync(const TSync&) = delete;
  TSync& operator=(const TSync&) = delete;

 private:
  ref_ptr<TMutexImplementation> m_mutex;
};

}  // namespace sysutils
