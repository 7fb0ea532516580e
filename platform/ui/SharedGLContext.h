// A context in the share group of the window's context, for the engine and background work.
#pragma once

#include "platform/GLContext.h"

#include <EGL/egl.h>

namespace ui {

// Made by WindowGLContext::createSharedContext. Like the headless context it draws into
// framebuffer objects, but on the window's display, where contexts can share names.
class SharedGLContext final : public platform::GLContext {
 public:
  SharedGLContext(EGLDisplay display, EGLContext context, EGLSurface surface);
  ~SharedGLContext() override;

  bool makeCurrent() override;
  void releaseCurrent() override;
  bool isCurrent() const override;

 private:
  EGLDisplay m_display;
  EGLContext m_context;
  EGLSurface m_surface;  // EGL_NO_SURFACE where the display allows surfaceless contexts
};

}  // namespace ui
