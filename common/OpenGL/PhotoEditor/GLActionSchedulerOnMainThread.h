// The scheduler that the drawing thread drains between frames.
#pragma once

#include <pthread.h>

#include <atomic>
#include <deque>
#include <memory>
#include <thread>

#include "OpenGL/PhotoEditor/GLAction.h"
#include "OpenGL/PhotoEditor/GLActionScheduler.h"

// Producers on any thread queue actions; the drain thread performs them with the queue's
// recursive mutex held, so an action may queue further actions on the same scheduler. When the
// queued weight passes KMaxQueuedWeight, a background producer waits until the queue is empty;
// the drain thread itself cannot wait for itself, so it performs queued actions on the spot
// until the weight is within the limit again.
//
// The drain thread is the one that last called performActions, and until the first drain the
// thread that created the scheduler (tools create theirs on the thread that draws).
class GLActionSchedulerOnMainThread : public GLActionScheduler {
 public:
  // The largest total weight that does not hold a producer back.
  static constexpr int KMaxQueuedWeight = 0x4FFFFF;

  GLActionSchedulerOnMainThread();
  ~GLActionSchedulerOnMainThread() override;
  GLActionSchedulerOnMainThread(const GLActionSchedulerOnMainThread&) = delete;
  GLActionSchedulerOnMainThread& operator=(const GLActionSchedulerOnMainThread&) = delete;

  void addAction(GLAction* action) override;
  void clear() override;
  bool isEmpty() override;
  void waitUntilEmpty() override;
  void performActions(float seconds) override;

 private:
  // Takes the first action off the queue, performs and deletes it. The caller holds the mutex
  // and has checked that the queue is not empty.
  void performFirstAction();
  void performUntilWithinLimit();

  std::deque<std::unique_ptr<GLAction>> m_queue;
  // The sum of the weights of the queued actions, never below 0.
  int m_total_weight = 0;
  pthread_mutex_t m_mutex;
  std::atomic<std::thread::id> m_drain_thread;
};
