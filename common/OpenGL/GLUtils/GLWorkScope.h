// Engine GL work off the render loop: the GL lock and the engine's context held together, and lent while waiting.
#pragma once

class SynchronizeGlViewObj;

// Holds the process-wide GL lock, then the engine's GL context current on the calling thread,
// for the length of a block; gives both back in the reverse order. A thread holds the context
// only while it holds the lock, so whoever gets the lock also gets the context. Nests: an outer
// scope's context stays current. With tryLockForRenderLoop the render loop only tries the lock
// meanwhile and skips its frames instead of waiting.
class GLWorkScope {
 public:
  explicit GLWorkScope(bool tryLockForRenderLoop = false);
  ~GLWorkScope();
  GLWorkScope(const GLWorkScope&) = delete;
  GLWorkScope& operator=(const GLWorkScope&) = delete;

 private:
  SynchronizeGlViewObj* m_lock;
  bool m_made_current;
};

// Lends the GL lock and the engine's GL context for the length of a block in which the calling
// thread waits for engine work on another thread: whatever of the two this thread holds (the
// lock however deeply nested) is given up, and taken back in the usual order (the lock, then the
// context) at the end, so that the awaited work can take both. A caller that holds other locks
// the awaited work takes first (the editing view's lock) keeps them: the work must not need them.
class GLContextLoan {
 public:
  GLContextLoan();
  ~GLContextLoan();
  GLContextLoan(const GLContextLoan&) = delete;
  GLContextLoan& operator=(const GLContextLoan&) = delete;

 private:
  bool m_lent;
  int m_lock_depth;
};
