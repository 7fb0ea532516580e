// Holding the editing view's scope on a thread of its own, as a background job does, so that a
// test can act while the view's work waits.
#pragma once

#include <future>
#include <thread>

#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"

namespace testsupport {

// A background job holding the view's scope from construction until release().
class HeldScope {
 public:
  explicit HeldScope(OpenGLRetouchView& view)
      : m_thread([this, &view] {
          OpenGLRetouchView::Scope scope = view.blockingScope();
          m_held.set_value();
          m_release.get_future().wait();
        }) {
    m_held.get_future().wait();
  }
  ~HeldScope() { release(); }
  HeldScope(const HeldScope&) = delete;
  HeldScope& operator=(const HeldScope&) = delete;
  // Ends the job's scope and waits for the job.
  void release() {
    if (!m_thread.joinable()) return;
    m_release.set_value();
    m_thread.join();
  }

 private:
  std::promise<void> m_held;
  std::promise<void> m_release;
  std::thread m_thread;
};

}  // namespace testsupport
