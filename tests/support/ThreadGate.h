// A gate a thread waits in until the test opens it: the test can hold a call of the product's on
// another thread at a chosen point, see that it has got there, and let it go on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include "tests/support/LoadScaledDeadline.h"

namespace testsupport {

// Both waits end at a limit stretched by the machine's load: a call that never comes fails the
// test, and a test that ends without opening the gate (a failed assertion) does not leave the held
// thread waiting for ever.
//
// The held thread reaches the gate through a Passage taken from it on the test's thread, which
// shares the gate's state: a thread that arrives after the gate has gone (its test ended before
// the product's call came) still finds that state, and passes straight through, saying so.
class ThreadGate {
  struct State;

 public:
  static constexpr std::chrono::seconds KDefaultWait{30};

  // What the product's callable holds (capture it by value) and calls on the held thread: marks
  // the gate entered and waits until it is open, or until the limit, after which the thread goes on
  // as if it had been opened (the test has failed by then).
  class Passage {
   public:
    void operator()(std::chrono::seconds wait = KDefaultWait) const { m_state->pass(wait); }

   private:
    friend class ThreadGate;
    explicit Passage(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
  };

  ThreadGate() : m_state(std::make_shared<State>()) {}
  // Opens the gate for a thread still inside it, and ends it for any that comes later.
  ~ThreadGate() { m_state->end(); }
  ThreadGate(const ThreadGate&) = delete;
  ThreadGate& operator=(const ThreadGate&) = delete;

  Passage passage() const { return Passage(m_state); }
  bool entered() {
    const std::lock_guard lock(m_state->mutex);
    return m_state->entered;
  }
  // True once a thread has entered; false when none did within the limit.
  [[nodiscard]] bool waitUntilEntered(std::chrono::seconds wait = KDefaultWait) {
    std::unique_lock lock(m_state->mutex);
    return m_state->waitFor(lock, wait, [this] { return m_state->entered; });
  }
  void open() {
    const std::lock_guard lock(m_state->mutex);
    m_state->open = true;
    m_state->changed.notify_all();
  }

 private:
  struct State {
    void pass(std::chrono::seconds wait) {
      std::unique_lock lock(mutex);
      if (ended) {
        std::fprintf(stderr, "a thread reached a thread gate whose test had ended: it goes straight on\n");
        return;
      }
      entered = true;
      changed.notify_all();
      if (!waitFor(lock, wait, [this] { return open; }))
        std::fprintf(stderr, "the thread gate was not opened within the limit: the held thread goes on\n");
    }
    void end() {
      const std::lock_guard lock(mutex);
      open = true;
      ended = true;
      changed.notify_all();
    }
    template <typename Condition>
    bool waitFor(std::unique_lock<std::mutex>& lock, std::chrono::seconds wait, Condition condition) {
      LoadScaledDeadline deadline(wait);
      while (!changed.wait_until(lock, deadline.end(), condition))
        if (deadline.passed()) return false;
      return true;
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    bool ended = false;  // the gate is gone
  };

  std::shared_ptr<State> m_state;
};

}  // namespace testsupport
