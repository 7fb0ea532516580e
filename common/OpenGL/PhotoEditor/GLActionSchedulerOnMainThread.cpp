// The drawing thread's GL action queue with back-pressure on producers.
#include "OpenGL/PhotoEditor/GLActionSchedulerOnMainThread.h"

#include "algotest/algotest/Timer.h"
#include "algotest/algotest/algotest_log.h"
#include "algotest/sysutils/PosixMutexScope.h"
#include "algotest/sysutils/SysUtils.h"

using sysutils::PosixMutexScope;

namespace {

// How often a held-back producer looks at the queue again.
constexpr int KWaitStepMs = 10;

}  // namespace

// Until the first performActions call, the thread that built the scheduler counts as the drain
// thread.
GLActionSchedulerOnMainThread::GLActionSchedulerOnMainThread() : m_drain_thread(std::this_thread::get_id()) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Recursive, so an action performed while performActions holds the lock can call addAction,
  // isEmpty or clear on this scheduler from the same thread.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  if (pthread_mutex_init(&m_mutex, &attributes) != 0)
    algotest::logError(__FILE__, __LINE__, "GLActionSchedulerOnMainThread", "mutex init : failed");
  pthread_mutexattr_destroy(&attributes);
}

GLActionSchedulerOnMainThread::~GLActionSchedulerOnMainThread() {
  {
    PosixMutexScope lock(m_mutex);
    // The queue's unique_ptrs delete the actions still queued without performing them.
    m_queue.clear();
  }
  pthread_mutex_destroy(&m_mutex);
}

void GLActionSchedulerOnMainThread::addAction(GLAction* action) {
  if (!action) return;
  // The weight is read before locking; from here on the queue owns the action.
  const int weight = action->getWeight();
  int total = 0;
  {
    PosixMutexScope lock(m_mutex);
    m_queue.emplace_back(action);
    m_total_weight += weight;
    total = m_total_weight;
  }
  // Decided after the lock is released, so a producer that waits never holds the mutex the drain
  // thread needs to empty the queue.
  if (total <= KMaxQueuedWeight) return;
  if (std::this_thread::get_id() == m_drain_thread.load())
    performUntilWithinLimit();
  else
    waitUntilEmpty();
}

void GLActionSchedulerOnMainThread::clear() {
  PosixMutexScope lock(m_mutex);
  m_queue.clear();
  m_total_weight = 0;
}

bool GLActionSchedulerOnMainThread::isEmpty() {
  PosixMutexScope lock(m_mutex);
  if (!m_queue.empty()) return false;
  // Each check that finds the queue empty also sets the sum back to 0.
  m_total_weight = 0;
  return true;
}

void GLActionSchedulerOnMainThread::waitUntilEmpty() {
  while (!isEmpty()) sysutils::wait_ms(KWaitStepMs);
}

void GLActionSchedulerOnMainThread::performActions(float seconds) {
  if (seconds <= 0) return;
  m_drain_thread.store(std::this_thread::get_id());
  double spent = 0;
  // At least one action runs per call, even past the budget, and the time includes waiting for the
  // lock. With 0.01 s and 4 ms actions, three run: at 4, 8 and 12 ms.
  do {
    const double start = algotest::Timer::getTimeInSeconds();
    {
      PosixMutexScope lock(m_mutex);
      if (m_queue.empty()) return;
      performFirstAction();
    }
    spent += algotest::Timer::getTimeInSeconds() - start;
  } while (spent < seconds);
}

void GLActionSchedulerOnMainThread::performFirstAction() {
  std::unique_ptr<GLAction> action = std::move(m_queue.front());
  m_queue.pop_front();
  m_total_weight -= action->getWeight();
  action->perform();
  action.reset();
  // Keeps the sum from going below 0 when actions report more weight here than they did when
  // queued.
  if (m_total_weight < 0) m_total_weight = 0;
}

void GLActionSchedulerOnMainThread::performUntilWithinLimit() {
  PosixMutexScope lock(m_mutex);
  while (m_total_weight > KMaxQueuedWeight && !m_queue.empty()) performFirstAction();
}
