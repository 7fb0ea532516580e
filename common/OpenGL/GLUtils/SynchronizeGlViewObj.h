// The process-wide recursive mutex that serialises GL work between the render loop and engine work.
#pragma once

#include <pthread.h>

#include <atomic>

// The render loop only tries the lock (smartlock) so that a busy background job makes it skip
// a frame instead of blocking the interface; engine work takes it with lock().
class SynchronizeGlViewObj {
 public:
  // The singleton, created on the first call from whichever thread makes it.
  static SynchronizeGlViewObj* getSynchronizeGlViewObj();

  int lock();
  int unlock();
  // 0 when the mutex was taken. In try-lock mode a busy mutex answers non-zero at once.
  int smartlock();
  void smartLockUsingTryLock();
  // The render loop's frame, drawn in the window's own context: only tried, and the owner hooks do
  // not run for it (the engine's context is not made current). Given back with unlock().
  bool tryLockForFrame();
  // Gives the mutex up entirely on the calling thread, however deeply it holds it, so that
  // another thread can take it while this one waits for that thread; answers the depth to hand
  // to relock afterwards (0 when this thread did not hold it).
  int unlockEntirely();
  // Takes the mutex again to the depth unlockEntirely answered.
  void relock(int depth);

  static SynchronizeGlViewObj* m_obj;

  // Called on a thread that takes the mutex it did not hold, and on a thread that gives it up
  // entirely (before the mutex is free). The program makes its engine context current there for
  // as long as the thread holds the mutex, so that engine work which takes only this mutex can
  // draw. Null hooks (the default) do nothing.
  using OwnerHook = void (*)();
  static void setOwnerHooks(OwnerHook acquired, OwnerHook released);

  pthread_mutex_t m_mutex;
  // Switched by engine work on any thread while the render loop reads it.
  std::atomic<bool> m_tryLockMode{true};

 private:
  SynchronizeGlViewObj();
};

// Engine work holding the GL lock for the length of a block.
class GLViewLockScope {
 public:
  GLViewLockScope() : m_lock(SynchronizeGlViewObj::getSynchronizeGlViewObj()) { m_lock->lock(); }
  ~GLViewLockScope() { m_lock->unlock(); }
  GLViewLockScope(const GLViewLockScope&) = delete;
  GLViewLockScope& operator=(const GLViewLockScope&) = delete;

 private:
  SynchronizeGlViewObj* m_lock;
};

// The render loop's hold on the GL lock for one frame (drawing, reading and presenting it). The
// software driver's contexts share state beyond their objects, so that a frame drawn while a job
// draws in its own context can corrupt either: while any job's GL work runs, the frame is not
// drawn at all and waits for a later tick, and the interface never blocks on a job.
class GLFrameScope {
 public:
  GLFrameScope() : m_lock(SynchronizeGlViewObj::getSynchronizeGlViewObj()), m_held(m_lock->tryLockForFrame()) {}
  ~GLFrameScope() {
    if (m_held) m_lock->unlock();
  }
  GLFrameScope(const GLFrameScope&) = delete;
  GLFrameScope& operator=(const GLFrameScope&) = delete;
  // Whether the frame may be drawn now.
  explicit operator bool() const { return m_held; }

 private:
  SynchronizeGlViewObj* m_lock;
  bool m_held;
};
