// The engine's context registration with its generations, and the current-context scope.
#include "platform/GLContext.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<unsigned> g_generation{0};
std::atomic<GLContext*> g_engineContext{nullptr};

}  // namespace

GLContext::~GLContext() {
  GLContext* self = this;
  g_engineContext.compare_exchange_strong(self, nullptr);
}

unsigned GLContext::currentGeneration() { return g_generation.load(); }

GLContext* GLContext::engineContext() { return g_engineContext.load(); }

void GLContext::setEngineContext(GLContext* context) {
  // The context of the current generation registered again (after a clear) keeps its names live.
  if (context != nullptr && (context->m_generation == 0 || context->m_generation != g_generation.load()))
    context->m_generation = ++g_generation;
  g_engineContext.store(context);
}

GLContext::CurrentScope::CurrentScope(GLContext& context) : m_context(context) {
  if (context.isCurrent()) {
    m_current = true;
    return;
  }
  m_current = m_madeCurrent = context.makeCurrent();
}

GLContext::CurrentScope::~CurrentScope() {
  if (m_madeCurrent) m_context.releaseCurrent();
}

}  // namespace platform
