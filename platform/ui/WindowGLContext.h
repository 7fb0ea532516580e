// The window's OpenGL ES 2 context, where the compositor draws, and contexts in its share group.
#pragma once

#include "platform/GLContext.h"

#include <EGL/egl.h>

#include <memory>

struct SDL_Window;

namespace ui {

// The context SDL made for a window, over EGL. The compositor draws in it on the main thread
// only, so it is not a platform::GLContext: it takes no generation and is never the engine's.
// The engine's context is made in its share group (createSharedContext), which lets the
// compositor show textures the engine renders while a background job holds the engine's context.
class WindowGLContext {
 public:
  // Null, with SDL's error logged, when the window gets no OpenGL ES 2 context over EGL. The
  // window must have been created for OpenGL.
  static std::unique_ptr<WindowGLContext> create(SDL_Window* window);
  ~WindowGLContext();
  WindowGLContext(const WindowGLContext&) = delete;
  WindowGLContext& operator=(const WindowGLContext&) = delete;

  // Makes the context current on the main thread with the window's surface.
  bool makeCurrent();
  bool isCurrent() const;
  // Shows the frame drawn into the window's surface.
  void swapBuffers();
  // How many frames ago the pixels of the surface's back buffer were drawn (1: the last one), 0
  // when they are undefined, -1 when EGL cannot tell (neither the buffer's age nor a preserved
  // buffer). The context must be current.
  int bufferAge() const;

  // A new context in this one's share group, on the same display, drawing into framebuffer
  // objects only (no surface, or a small pbuffer where the display needs one). Null, logged,
  // on failure.
  std::unique_ptr<platform::GLContext> createSharedContext() const;

 private:
  WindowGLContext(SDL_Window* window, void* sdlContext, EGLDisplay display, EGLContext context);

  SDL_Window* m_window;
  void* m_sdlContext;
  EGLDisplay m_display;
  EGLContext m_context;
};

}  // namespace ui
