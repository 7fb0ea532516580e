// EGL set-up of the headless context.
#include "platform/HeadlessGLContext.h"

#include "algotest/algotest/algotest_log.h"

#include <EGL/eglext.h>

#include <cstring>

namespace platform {
namespace {

// EGL_EXTENSIONS is a space-separated list, so a raw substring match is not enough: looking for
// EGL_KHR_image in "EGL_KHR_image_base" finds it, but the next character is '_', so the search
// goes on from found + 1.
bool hasExtension(EGLDisplay display, const char* name) {
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  if (!extensions) return false;
  const size_t length = std::strlen(name);
  for (const char* found = std::strstr(extensions, name); found; found = std::strstr(found + 1, name)) {
    const bool startsWord = found == extensions || found[-1] == ' ';
    const bool endsWord = found[length] == ' ' || found[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// Mesa's surfaceless platform is tried first and needs no window system; when it is absent or
// fails to initialise, the default display is tried, and EGL_NO_DISPLAY comes back when both fail.
EGLDisplay openDisplay() {
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(const HeadlessGLContext* shareContext) {
  // A share group lives on one display.
  EGLDisplay display = shareContext != nullptr ? shareContext->m_display : openDisplay();
  if (display == EGL_NO_DISPLAY) {
    ALGOTEST_LOG_ERROR("No EGL display (EGL error 0x%x)", eglGetError());
    return nullptr;
  }
  // Reads eglGetError right after the failing call, and its nullptr converts to the empty
  // unique_ptr the function returns.
  auto giveUp = [](const char* what) {
    ALGOTEST_LOG_ERROR("%s (EGL error 0x%x)", what, eglGetError());
    return nullptr;
  };
  // The bound API belongs to the calling thread and decides what kind of context eglCreateContext
  // makes, so it has to come first.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return giveUp("EGL cannot bind OpenGL ES");

  // The config has to allow pbuffers as well as OpenGL ES 2, so that the fallback surface below
  // can be made from this same config.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  // Only the first matching config is asked for; a count below 1 means none matched.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
    return giveUp("No EGL config for an OpenGL ES 2 pbuffer");
  }

  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, shareContext != nullptr ? shareContext->m_context : EGL_NO_CONTEXT,
                                       contextAttributes);
  if (context == EGL_NO_CONTEXT) return giveUp("EGL cannot create an OpenGL ES 2 context");

  EGLSurface surface = EGL_NO_SURFACE;
  // Without surfaceless contexts eglMakeCurrent needs a surface. The context made above is
  // destroyed before giving up, since nothing else would own it.
  if (!hasExtension(display, "EGL_KHR_surfaceless_context")) {
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
    if (surface == EGL_NO_SURFACE) {
      eglDestroyContext(display, context);
      return giveUp("EGL cannot create a pbuffer surface");
    }
  }
  return std::unique_ptr<HeadlessGLContext>(new HeadlessGLContext(display, context, surface));
}

HeadlessGLContext::HeadlessGLContext(EGLDisplay display, EGLContext context, EGLSurface surface)
    : m_display(display), m_context(context), m_surface(surface) {}

// The display stays initialised for the life of the process: terminating it would unload the
// driver under any other context of the process, and the next context would load it again.
HeadlessGLContext::~HeadlessGLContext() {
  // isCurrent looks only at the calling thread, so the release happens only when the context is
  // destroyed on the thread that has it current.
  if (isCurrent()) releaseCurrent();
  if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
  eglDestroyContext(m_display, m_context);
}

bool HeadlessGLContext::makeCurrent() {
  // The same surface serves drawing and reading, EGL_NO_SURFACE on a surfaceless display, and the
  // holder is noted only on success.
  if (eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
    noteCurrentHere(true);
    return true;
  }
  ALGOTEST_LOG_ERROR("EGL cannot make the context current (EGL error 0x%x)", eglGetError());
  return false;
}

void HeadlessGLContext::releaseCurrent() {
  // Unbinds whatever context this thread has current; noteCurrentHere then clears the holder only
  // if this thread held it.
  eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  noteCurrentHere(false);
}

// eglGetCurrentContext answers for the calling thread only.
bool HeadlessGLContext::isCurrent() const { return eglGetCurrentContext() == m_context; }

}  // namespace platform
