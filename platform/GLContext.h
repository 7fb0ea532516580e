// The engine's OpenGL ES context, whatever backs it (headless EGL now, a window later).
#pragma once

namespace platform {

// One GL context of the process. EGL refuses a context that is current on two threads, so the
// context is owned by scope: whoever needs it opens a CurrentScope, which releases it again.
//
// Mesa reuses GL names in a new context, so a stale program id can pass glIsProgram and draw the
// wrong program. Every created context therefore gets a new process-wide generation number;
// holders of GL names remember the generation they made them in and forget (never delete) them
// once it has changed.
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

  // The generation this context was created in.
  unsigned generation() const { return m_generation; }

  // The generation of the most recently created context; 0 before any.
  static unsigned currentGeneration();

  // The context the engine draws with (null while there is none). The owner registers it and
  // must clear the registration before the context goes away; destruction clears it too.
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
  // Takes the next generation number.
  GLContext();

 private:
  unsigned m_generation;
};

}  // namespace platform
