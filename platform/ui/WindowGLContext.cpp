// The window's context from SDL, and contexts sharing with it on the same EGL display.
#include "platform/ui/WindowGLContext.h"

#include "platform/RunLoop.h"
#include "platform/ui/SharedGLContext.h"

#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"

#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <string_view>

namespace ui {
namespace {

// Whether the display's extension list names the extension as one whole word.
bool displayHasExtension(EGLDisplay display, std::string_view name) {
  const char* list = eglQueryString(display, EGL_EXTENSIONS);
  std::string_view extensions = list ? list : "";
  while (!extensions.empty()) {
    const size_t end = std::min(extensions.find(' '), extensions.size());
    if (extensions.substr(0, end) == name) return true;
    extensions.remove_prefix(std::min(end + 1, extensions.size()));
  }
  return false;
}

}  // namespace

std::unique_ptr<WindowGLContext> WindowGLContext::create(SDL_Window* window) {
  SDL_GLContext sdlContext = SDL_GL_CreateContext(window);
  if (!sdlContext) {
    ALGOTEST_LOG_ERROR("SDL gives the window no OpenGL ES 2 context: %s", SDL_GetError());
    return nullptr;
  }
  // SDL makes the new context current; over EGL its display and context are EGL's current ones.
  EGLDisplay display = eglGetCurrentDisplay();
  EGLContext context = eglGetCurrentContext();
  if (display == EGL_NO_DISPLAY || context == EGL_NO_CONTEXT) {
    ALGOTEST_LOG_ERROR("The window's OpenGL context is not an EGL context (EGL error 0x%x)", eglGetError());
    SDL_GL_DeleteContext(sdlContext);
    return nullptr;
  }
  return std::unique_ptr<WindowGLContext>(new WindowGLContext(window, sdlContext, display, context));
}

WindowGLContext::WindowGLContext(SDL_Window* window, void* sdlContext, EGLDisplay display, EGLContext context)
    : m_window(window), m_sdlContext(sdlContext), m_display(display), m_context(context) {}

WindowGLContext::~WindowGLContext() { SDL_GL_DeleteContext(m_sdlContext); }

bool WindowGLContext::makeCurrent() {
  // Current on one thread only, the one the views live on; the engine's context, in the same
  // share group, is the one other threads take.
  ALGOTEST_ASSERT(!platform::RunLoop::hasMain() || platform::RunLoop::isMainThread());
  if (isCurrent()) return true;
  // SDL remembers which context it made current and skips a call that would change nothing in
  // its eyes. A context of the share group made current on this thread through EGL (the engine's,
  // in a scope of the editing view) leaves that memory stale, so it is cleared first.
  SDL_GL_MakeCurrent(m_window, nullptr);
  if (SDL_GL_MakeCurrent(m_window, m_sdlContext) == 0) return true;
  ALGOTEST_LOG_ERROR("SDL cannot make the window's context current: %s", SDL_GetError());
  return false;
}

bool WindowGLContext::isCurrent() const { return eglGetCurrentContext() == m_context; }

void WindowGLContext::swapBuffers() { SDL_GL_SwapWindow(m_window); }

int WindowGLContext::bufferAge() const {
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (surface == EGL_NO_SURFACE) return -1;
  EGLint age = 0;
  if (displayHasExtension(m_display, "EGL_EXT_buffer_age") && eglQuerySurface(m_display, surface, EGL_BUFFER_AGE_EXT, &age)) {
    return age;
  }
  // A pbuffer (SDL's offscreen windows) is never swapped: it always holds the last frame. EGL
  // answers the largest-pbuffer query for pbuffers only and leaves the value alone otherwise.
  EGLint largest = -1;
  if (eglQuerySurface(m_display, surface, EGL_LARGEST_PBUFFER, &largest) && largest != -1) return 1;
  // So does a surface that keeps its pixels across swaps.
  EGLint behaviour = 0;
  if (eglQuerySurface(m_display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED) return 1;
  return -1;
}

std::unique_ptr<platform::GLContext> WindowGLContext::createSharedContext() const {
  auto giveUp = [](const char* what) {
    ALGOTEST_LOG_ERROR("%s (EGL error 0x%x)", what, eglGetError());
    return nullptr;
  };
  EGLint configId = 0;
  if (!eglQueryContext(m_display, m_context, EGL_CONFIG_ID, &configId)) return giveUp("EGL cannot tell the window context's config");
  const EGLint configAttributes[] = {EGL_CONFIG_ID, configId, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  if (!eglChooseConfig(m_display, configAttributes, &config, 1, &configCount) || configCount < 1) {
    return giveUp("EGL cannot find the window context's config");
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return giveUp("EGL cannot bind OpenGL ES");
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(m_display, config, m_context, contextAttributes);
  if (context == EGL_NO_CONTEXT) return giveUp("EGL cannot create a context sharing the window's");

  EGLSurface surface = EGL_NO_SURFACE;
  if (!displayHasExtension(m_display, "EGL_KHR_surfaceless_context")) {
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    surface = eglCreatePbufferSurface(m_display, config, pbufferAttributes);
    if (surface == EGL_NO_SURFACE) {
      eglDestroyContext(m_display, context);
      return giveUp("EGL cannot create a pbuffer for the shared context");
    }
  }
  return std::make_unique<SharedGLContext>(m_display, context, surface);
}

}  // namespace ui
