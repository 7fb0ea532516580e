// The main thread's run loop: timers, delayed performs, work sent to the main thread, events.
#pragma once

#include "platform/Clock.h"
#include "platform/Timer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace platform {

// What the run loop waits on between passes: the window system's event queue in the
// application, a condition variable where there is no window.
class RunLoopEventSource {
 public:
  virtual ~RunLoopEventSource() = default;
  // Waits until an event arrives, wake() is called or the timeout (seconds; negative: no limit)
  // passes, then handles every event that has arrived; true when it handled any. Called on the
  // main thread.
  virtual bool waitAndDispatch(double timeoutSeconds) = 0;
  // Ends a wait early. Called from any thread.
  virtual void wake() = 0;
};

// The argument a delayed perform was scheduled with, compared by value when cancelling.
using PerformArgument = std::variant<std::monostate, int64_t, double, std::string, const void*>;

// Names a delayed perform so that it can be cancelled: the object it acts on, the action's name
// and its argument.
struct PerformRequest {
  const void* target = nullptr;
  std::string action;
  PerformArgument argument;

  bool operator==(const PerformRequest&) const = default;
};

// One run loop runs on the main thread. Timers and delayed performs are scheduled and cancelled
// on the main thread; work is sent to it from any thread. Every date is read from the clock the
// run loop was given, so tests drive it with a VirtualClock and runPending().
class RunLoop {
 public:
  // The calling thread becomes the run loop's thread. Without an event source the run loop waits
  // on a condition variable.
  explicit RunLoop(Clock& clock, std::unique_ptr<RunLoopEventSource> eventSource = nullptr);
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // The main run loop: the one installed by setMain. Asking before one is installed is a broken
  // invariant.
  static RunLoop& main();
  static bool hasMain();
  // Installs (or with null, removes) the main run loop; the application does it at start.
  static void setMain(RunLoop* runLoop);
  // Whether the calling thread is the main run loop's thread (false while none is installed).
  static bool isMainThread();

  Clock& clock() const { return m_clock; }
  double now() const { return m_clock.now(); }

  // A timer firing after interval seconds, then every interval seconds when it repeats (firings
  // missed while the loop was busy are skipped, not made up).
  std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, Timer::Callback callback);

  // Runs action after delay seconds (0: on the next pass), unless cancelled before.
  void performAfterDelay(PerformRequest request, double delay, std::function<void()> action);
  // Cancels the pending performs equal to request.
  void cancelPreviousPerformRequests(const PerformRequest& request);
  // Cancels every pending perform on the target.
  void cancelPreviousPerformRequests(const void* target);
  // How many performs on the target are pending (main thread).
  size_t pendingPerformRequests(const void* target) const;
  // Whether a one-shot timer or a delayed perform is still to fire (main thread): a step something
  // has chained to come later on its own.
  bool hasPendingOneShotTimers() const;

  // Runs work on the main thread: inline when the caller is on it and waits, else queued behind
  // the work sent before it. A waiting caller blocks until the work has run; it logs and returns
  // false when the run loop ends before running it.
  bool performOnMainThread(std::function<void()> work, bool waitUntilDone);

  // One pass without waiting, repeated until nothing is left to do now: queued main-thread work,
  // due timers and performs, arrived events.
  void runPending();
  // Passes that wait for the next timer or event, until stop().
  void run();
  // Ends run() after its current pass. Called from any thread.
  void stop();

 private:
  struct ScheduledTimer {
    double fireDate;
    uint64_t order;
    bool operator<(const ScheduledTimer& other) const {
      return fireDate != other.fireDate ? fireDate < other.fireDate : order < other.order;
    }
  };
  struct DelayedPerform {
    PerformRequest request;
    std::shared_ptr<Timer> timer;
  };

  void assertMainThread() const;
  void schedule(const std::shared_ptr<Timer>& timer);
  // One pass; true when it did anything.
  bool runPass(bool mayWait);
  bool runQueuedWork();
  bool fireDueTimers();
  void forgetPerform(const Timer* timer);

  Clock& m_clock;
  std::unique_ptr<RunLoopEventSource> m_eventSource;
  std::thread::id m_thread;
  std::map<ScheduledTimer, std::shared_ptr<Timer>> m_timers;
  uint64_t m_nextOrder = 0;
  std::vector<DelayedPerform> m_delayedPerforms;

  std::mutex m_queueMutex;
  std::deque<std::function<void()>> m_queue;  // guarded by m_queueMutex
  bool m_stopped = false;                      // guarded by m_queueMutex
};

}  // namespace platform
