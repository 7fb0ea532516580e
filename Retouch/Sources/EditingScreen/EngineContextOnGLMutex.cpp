// The engine's context follows the GL mutex.
#include "Retouch/Sources/EditingScreen/EngineContextOnGLMutex.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "platform/GLContext.h"

namespace {

// The context this thread made current when it took the mutex, to give back when it lets go.
thread_local platform::GLContext* t_madeCurrent = nullptr;

void acquired() {
  platform::GLContext* context = platform::GLContext::engineContext();
  if (context == nullptr || context->isCurrent()) return;
  if (context->makeCurrent()) t_madeCurrent = context;
}

void released() {
  if (t_madeCurrent == nullptr) return;
  t_madeCurrent->releaseCurrent();
  t_madeCurrent = nullptr;
}

}  // namespace

void installEngineContextOnGLMutex() { SynchronizeGlViewObj::setOwnerHooks(acquired, released); }
