// Holding the editing view's scope on a thread of its own, as a background job does, so that a
// test can act while the view's work waits.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {

// A background job holding the view's scope from construction until release(). The scope must come
// within a limit stretched by the machine's load: when something else keeps it, the test fails
// saying so, and the job lets the scope go as soon as it gets it instead of holding the test up.
class HeldScope {
 public:
  static constexpr std::chrono::seconds KDefaultWait{30};

  explicit HeldScope(OpenGLRetouchView& view, std::chrono::seconds wait = KDefaultWait)
      : m_state(std::make_shared<State>(State{{}, m_release.get_future().share()})),
        m_thread([state = m_state, &view] {
          OpenGLRetouchView::Scope scope = view.blockingScope();
          state->held.set_value();
          state->release.wait();
        }) {
    std::future<void> held = m_state->held.get_future();
    LoadScaledDeadline deadline(wait);
    while (held.wait_until(deadline.end()) != std::future_status::ready) {
      if (!deadline.passed()) continue;
      ADD_FAILURE() << "the editing view's scope was not free within " << deadline.waitedSeconds()
                    << " s: something else holds it";
      m_release.set_value();
      m_thread.detach();
      return;
    }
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
  // What the job's thread shares with the test; it outlives a HeldScope that gave up waiting.
  struct State {
    std::promise<void> held;
    std::shared_future<void> release;
  };

  std::promise<void> m_release;
  std::shared_ptr<State> m_state;
  std::thread m_thread;
};

}  // namespace testsupport
