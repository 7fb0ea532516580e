// The engine's OpenGL ES context, whatever backs it (headless EGL now, a window later).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

// One GL context of the process. EGL refuses a context that is current on two threads, so the
// context is owned by scope: whoever needs it opens a CurrentScope, which releases it again.
//
// Mesa reuses GL names in a new context, so a stale program id can pass glIsProgram and draw the
// wrong program. Replacing the engine's context therefore starts a new process-wide generation;
// holders of GL names remember the generation they made them in and forget (never delete) them
// once it has changed. Other contexts (a background one, the interface's in the engine context's
// share group) start none: the engine's names stay live while they exist.
class GLContext {
 public:
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;
  virtual ~GLContext();

  // Makes the context current on the calling thread; false (logged) when EGL refuses, for
  // example because it is current on another thread.
  virtual bool makeCurrent() = 0;
  // Detaches the context from the calling thread.
  virtual void releaseCurrent() = 0;
  virtual bool isCurrent() const = 0;

  // Waits, at most `patience`, until no other thread has the context current (its holder gave it
  // back), then makes it current here: engine work hands the context between threads this way.
  // False, logged, when the wait ran out or EGL refused.
  bool makeCurrentWhenFree(std::chrono::milliseconds patience);

  // The generation in which this context last became the engine's; 0 when it never did.
  unsigned generation() const { return m_generation; }

  // The generation of the engine's most recent context; 0 before any.
  static unsigned currentGeneration();

  // The context the engine draws with (null while there is none). The owner registers it and
  // must clear the registration before the context goes away; destruction clears it too.
  // Registering a context other than the one of the current generation starts a new generation.
  // Called on the main thread.
  static GLContext* engineContext();
  static void setEngineContext(GLContext* context);

  // Makes a context current for the length of a block. When the context was already current on
  // this thread the scope changes nothing, so scopes nest.
  class CurrentScope {
   public:
    explicit CurrentScope(GLContext& context);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

    // Whether the context is current on this thread inside the scope.
    bool isCurrent() const { return m_current; }

   private:
    GLContext& m_context;
    bool m_current = false;
    bool m_madeCurrent = false;
  };

 protected:
  GLContext() = default;
  // Implementations report each change of the context on the calling thread, so that a thread
  // waiting in makeCurrentWhenFree hears of the release.
  void noteCurrentHere(bool current);

 private:
  unsigned m_generation = 0;
  std::mutex m_holder_mutex;
  std::condition_variable m_holder_changed;
  std::thread::id m_holder;  // none while no thread has the context current
};

}  // namespace platform
