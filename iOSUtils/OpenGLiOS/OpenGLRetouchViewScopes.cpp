// The editing view's locking rule: scopes over the view lock, the GL mutex and the engine context, and queued main-thread work.
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/RunLoop.h"

namespace {

// While the queue waits for locks held outside the view's scopes (engine work that takes only the
// GL mutex), the main thread looks again after this many seconds.
constexpr double KQueueRetryDelay = 0.01;

}  // namespace

// The source is left empty, so only one Scope calls leaveScope for each entry.
OpenGLRetouchView::Scope::Scope(Scope&& other) noexcept : m_view(other.m_view) { other.m_view = nullptr; }

// This scope's own entry is released first, then it takes over the other's.
OpenGLRetouchView::Scope& OpenGLRetouchView::Scope::operator=(Scope&& other) noexcept {
  if (this != &other) {
    release();
    m_view = other.m_view;
    other.m_view = nullptr;
  }
  return *this;
}

OpenGLRetouchView::Scope::~Scope() { release(); }

// m_view is cleared before leaveScope, so a second release or the destructor does nothing.
void OpenGLRetouchView::Scope::release() {
  if (m_view == nullptr) return;
  OpenGLRetouchView* view = m_view;
  m_view = nullptr;
  view->leaveScope();
}

// On the main thread, waiting is allowed only as a nested entry by the thread that already owns
// the scope, which returns at once. Other main-thread work goes through performInScope's queue.
OpenGLRetouchView::Scope OpenGLRetouchView::blockingScope() {
  if (platform::RunLoop::isMainThread() && m_owner.load() != std::this_thread::get_id()) {
    std::fprintf(stderr, "The main thread asked to wait for the GL locks\n");
    std::abort();
  }
  enterScope(ScopeEntry::Wait);
  return Scope(this);
}

OpenGLRetouchView::Scope OpenGLRetouchView::tryScope() {
  return enterScope(ScopeEntry::Try) ? Scope(this) : Scope();
}

OpenGLRetouchView::Scope OpenGLRetouchView::tryRenderScope() {
  return enterScope(ScopeEntry::TryUnheld) ? Scope(this) : Scope();
}

// Locks are taken in a fixed order: the view lock, then the GL mutex, then the context. m_depth
// counts nesting on the owning thread. For example, an entry plus one nested entry gives 2, and
// two leaveScope calls are needed to release.
bool OpenGLRetouchView::enterScope(ScopeEntry entry) {
  if (m_owner.load() == std::this_thread::get_id()) {
    // A render scope refuses to nest, so drawing never runs inside another scope's work.
    if (entry == ScopeEntry::TryUnheld) return false;
    ++m_depth;
    return true;
  }
  if (entry == ScopeEntry::Wait) {
    m_viewLock.lock();
  } else if (!m_viewLock.try_lock()) {
    return false;
  }
  SynchronizeGlViewObj* glMutex = SynchronizeGlViewObj::getSynchronizeGlViewObj();
  if (entry == ScopeEntry::Wait) {
    glMutex->lock();
  } else if (glMutex->smartlock() != 0) {
    m_viewLock.unlock();
    return false;
  }
  if (!m_context->makeCurrent()) {
    // The rule says nobody else has the context current while we hold both locks.
    std::fprintf(stderr, "Context set error\n");
    std::abort();
  }
  // m_owner is atomic because other threads read it without any lock. It is set only once both
  // locks and the context are held.
  m_owner.store(std::this_thread::get_id());
  m_depth = 1;
  return true;
}

// Releases in reverse order of entry, then posts a queue run so that main-thread work queued while
// the locks were held can proceed.
void OpenGLRetouchView::leaveScope() {
  if (--m_depth > 0) return;
  m_owner.store(std::thread::id());
  m_context->releaseCurrent();
  SynchronizeGlViewObj::getSynchronizeGlViewObj()->unlock();
  m_viewLock.unlock();
  scheduleScopedQueue();
}

// Off the main thread this blocks. On the main thread, order is kept first in, first out. For
// example, if A is queued waiting for the locks and B arrives, B goes behind A even when the locks
// are free now.
void OpenGLRetouchView::performInScope(std::function<void()> work) {
  if (!platform::RunLoop::isMainThread()) {
    Scope scope = blockingScope();
    work();
    return;
  }
  bool waiting = false;
  {
    std::lock_guard<std::mutex> guard(m_queueMutex);
    waiting = m_runningQueue || !m_scopedQueue.empty();
    if (waiting) m_scopedQueue.push_back(std::move(work));
  }
  if (waiting) {
    // If this call comes from inside queued work, runScopedQueue returns at once and the outer
    // loop picks up the new item.
    runScopedQueue();
    return;
  }
  if (Scope scope = tryScope()) {
    work();
    return;
  }
  {
    std::lock_guard<std::mutex> guard(m_queueMutex);
    m_scopedQueue.push_back(std::move(work));
  }
  retryScopedQueueLater();
}

size_t OpenGLRetouchView::pendingScopedWork() const {
  std::lock_guard<std::mutex> guard(m_queueMutex);
  return m_scopedQueue.size();
}

// Each item runs in its own scope. The scope is taken before the item is popped, so an item stays
// queued while the locks are busy. RunningFlag clears m_runningQueue on every return path.
void OpenGLRetouchView::runScopedQueue() {
  if (m_runningQueue) return;
  m_runningQueue = true;
  struct RunningFlag {
    bool& flag;
    ~RunningFlag() { flag = false; }
  } running{m_runningQueue};
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard<std::mutex> guard(m_queueMutex);
      if (m_scopedQueue.empty()) return;
    }
    Scope scope = tryScope();
    if (!scope) {
      retryScopedQueueLater();
      return;
    }
    {
      std::lock_guard<std::mutex> guard(m_queueMutex);
      work = std::move(m_scopedQueue.front());
      m_scopedQueue.pop_front();
    }
    // Whoever queued the work has long returned; the queue goes on with the next call.
    try {
      callEngine("running queued editor work", work);
    } catch (const std::exception& error) {
      ALGOTEST_LOG_ERROR("Queued editor work failed: %s", error.what());
    }
  }
}

// Only PhotoEditorError is turned into a report; any other exception reaches the caller.
void OpenGLRetouchView::callEngine(const char* what, const std::function<void()>& call) {
  try {
    call();
  } catch (const PhotoEditorError& error) {
    reportEngineFailure(what, error.kind());
  }
}

// The failure handler is only ever invoked on the main thread.
void OpenGLRetouchView::reportEngineFailure(const char* what, int errorKind) {
  ALGOTEST_LOG_ERROR("The editor failed with error %d while %s", errorKind, what);
  if (!platform::RunLoop::isMainThread()) {
    // A job's framebuffer rebuild: the screen hears of it on the main thread.
    postToMain([errorKind](OpenGLRetouchView& view) {
      if (view.m_engineFailureHandler) view.m_engineFailureHandler(errorKind);
    });
    return;
  }
  if (m_engineFailureHandler) m_engineFailureHandler(errorKind);
}

// m_queueRunPosted keeps at most one posted run pending. It is cleared before the run starts, so a
// leaveScope during that run can post the next one. Without a main run loop nothing is posted.
void OpenGLRetouchView::scheduleScopedQueue() {
  if (!platform::RunLoop::hasMain()) return;
  {
    std::lock_guard<std::mutex> guard(m_queueMutex);
    if (m_scopedQueue.empty() || m_queueRunPosted) return;
    m_queueRunPosted = true;
  }
  std::weak_ptr<OpenGLRetouchView*> self = m_self;
  platform::RunLoop::main().performOnMainThread(
      [self] {
        std::shared_ptr<OpenGLRetouchView*> view = self.lock();
        if (!view) return;
        {
          std::lock_guard<std::mutex> guard((*view)->m_queueMutex);
          (*view)->m_queueRunPosted = false;
        }
        (*view)->runScopedQueue();
      },
      false);
}

// Earlier requests with the same target and name are cancelled first, so repeated failures leave a
// single pending retry.
void OpenGLRetouchView::retryScopedQueueLater() {
  platform::RunLoop& loop = platform::RunLoop::main();
  const platform::PerformRequest request{this, "runScopedQueue", {}};
  loop.cancelPreviousPerformRequests(request);
  loop.performAfterDelay(request, KQueueRetryDelay, [this] { runScopedQueue(); });
}
