// The engine's context registration with its generations, and the current-context scope.
#include "platform/GLContext.h"

#include "algotest/algotest/algotest_log.h"

#include <atomic>

namespace platform {
namespace {

// Generation 0 means a context never became the engine's, so the counter starts there and the
// first registration takes 1 through the pre-increment.
std::atomic<unsigned> g_generation{0};
std::atomic<GLContext*> g_engineContext{nullptr};

}  // namespace

// compare_exchange_strong clears the registration only while it still points at this context; it
// writes the registered pointer back into self on a mismatch, hence the local copy rather than
// this.
GLContext::~GLContext() {
  GLContext* self = this;
  g_engineContext.compare_exchange_strong(self, nullptr);
}

unsigned GLContext::currentGeneration() { return g_generation.load(); }

GLContext* GLContext::engineContext() { return g_engineContext.load(); }

// Worked through: A registered gets 1; clearing with null starts nothing; A again keeps 1; B (0)
// gets 2; A again (1 differs from 2) gets 3.
void GLContext::setEngineContext(GLContext* context) {
  // The context of the current generation registered again (after a clear) keeps its names live.
  if (context != nullptr && (context->m_generation == 0 || context->m_generation != g_generation.load()))
    context->m_generation = ++g_generation;
  g_engineContext.store(context);
}

bool GLContext::makeCurrentWhenFree(std::chrono::milliseconds patience) {
  {
    std::unique_lock<std::mutex> lock(m_holder_mutex);
    const std::thread::id self = std::this_thread::get_id();
    // The lock is released at the end of this block before makeCurrent, because makeCurrent
    // reports through noteCurrentHere, which takes the same non-recursive mutex.
    if (!m_holder_changed.wait_for(lock, patience,
                                   [&] { return m_holder == std::thread::id() || m_holder == self; })) {
      ALGOTEST_LOG_ERROR("The GL context stayed current on another thread for %lld ms",
                         static_cast<long long>(patience.count()));
      return false;
    }
  }
  return makeCurrent();
}

// A release reported by a thread that is not the holder leaves the holder as it is and wakes no
// one.
void GLContext::noteCurrentHere(bool current) {
  const std::thread::id self = std::this_thread::get_id();
  {
    const std::lock_guard<std::mutex> lock(m_holder_mutex);
    if (current) {
      m_holder = self;
    } else if (m_holder == self) {
      m_holder = std::thread::id();
    } else {
      return;
    }
  }
  m_holder_changed.notify_all();
}

// m_madeCurrent records only what this scope acquired, so a nested scope on an already current
// context leaves the release to the outer one.
GLContext::CurrentScope::CurrentScope(GLContext& context) : m_context(context) {
  if (context.isCurrent()) {
    m_current = true;
    return;
  }
  // When makeCurrent fails both flags stay false and the destructor releases nothing.
  m_current = m_madeCurrent = context.makeCurrent();
}

GLContext::CurrentScope::~CurrentScope() {
  if (m_madeCurrent) m_context.releaseCurrent();
}

}  // namespace platform
