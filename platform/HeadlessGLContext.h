// The headless OpenGL ES context over EGL, for tests and background work.
#pragma once

#include "platform/GLContext.h"

#include <EGL/egl.h>

#include <memory>

namespace platform {

// An OpenGL ES 2 context without a window: on Mesa's surfaceless platform when the driver offers
// it, else on the default display; a small pbuffer stands in for the surface where the display
// cannot make a context current without one. Drawing goes into framebuffer objects.
class HeadlessGLContext final : public GLContext {
 public:
  // Null, with the EGL error logged, when no OpenGL ES 2 context can be had. With shareContext the
  // new context joins its share group: textures, programs and buffers of one are those of the other.
  static std::unique_ptr<HeadlessGLContext> create(const HeadlessGLContext* shareContext = nullptr);
  ~HeadlessGLContext() override;

  bool makeCurrent() override;
  void releaseCurrent() override;
  bool isCurrent() const override;

 private:
  HeadlessGLContext(EGLDisplay display, EGLContext context, EGLSurface surface);

  EGLDisplay m_display;
  EGLContext m_context;
  EGLSurface m_surface;  // EGL_NO_SURFACE on a surfaceless display
};

}  // namespace platform
