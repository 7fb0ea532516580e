// Making the shared context current and destroying it.
#include "platform/ui/SharedGLContext.h"

#include "algotest/algotest/algotest_log.h"

namespace ui {

SharedGLContext::SharedGLContext(EGLDisplay display, EGLContext context, EGLSurface surface)
    : m_display(display), m_context(context), m_surface(surface) {}

SharedGLContext::~SharedGLContext() {
  // The context is released first so it is not current on this thread when destroyed.
  if (isCurrent()) releaseCurrent();
  // A surfaceless context has no surface to destroy.
  if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
  eglDestroyContext(m_display, m_context);
}

bool SharedGLContext::makeCurrent() {
  // One surface serves for both drawing and reading; with EGL_NO_SURFACE the context is made
  // current surfaceless.
  if (eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
    noteCurrentHere(true);
    return true;
  }
  ALGOTEST_LOG_ERROR("EGL cannot make the shared context current (EGL error 0x%x)", eglGetError());
  return false;
}

void SharedGLContext::releaseCurrent() {
  eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  noteCurrentHere(false);
}

// EGL's current context is per thread, so this is true only on the thread where the context was
// made current.
bool SharedGLContext::isCurrent() const { return eglGetCurrentContext() == m_context; }

}  // namespace ui
