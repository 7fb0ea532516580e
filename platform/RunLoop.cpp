// Scheduling and running timers, delayed performs and main-thread work.
#include "platform/RunLoop.h"
#include "platform/ConditionEventSource.h"
#include "platform/MainRunLoopWork.h"

#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/algotest_log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>

namespace platform {
namespace {

// It is atomic so that hasMain and isMainThread can read it without taking the mutex.
std::atomic<RunLoop*> g_mainRunLoop{nullptr};
// Held while the main run loop is installed or removed, and while work is queued on it from a
// thread that cannot know whether it still exists.
std::mutex g_mainRunLoopChange;

// Shorter intervals are raised to this, so that a repeating timer cannot keep a pass busy.
constexpr double kMinimumTimerInterval = 0.0001;

}  // namespace

RunLoop::RunLoop(Clock& clock, std::unique_ptr<RunLoopEventSource> eventSource)
    : m_clock(clock),
      m_eventSource(eventSource ? std::move(eventSource) : std::make_unique<ConditionEventSource>()),
      m_thread(std::this_thread::get_id()) {}

RunLoop::~RunLoop() {
  const std::lock_guard lock(g_mainRunLoopChange);
  RunLoop* self = this;
  // The global is cleared only if it still points at this loop, so destroying another run loop
  // leaves the main one installed.
  g_mainRunLoop.compare_exchange_strong(self, nullptr);
}

RunLoop& RunLoop::main() {
  RunLoop* runLoop = g_mainRunLoop.load();
  if (!runLoop) {
    ALGOTEST_LOG_ERROR("No main run loop: the application installs one before the first use");
    ALGOTEST_ASSERT(runLoop);
  }
  return *runLoop;
}

bool RunLoop::hasMain() { return g_mainRunLoop.load() != nullptr; }

void RunLoop::setMain(RunLoop* runLoop) {
  const std::lock_guard lock(g_mainRunLoopChange);
  g_mainRunLoop.store(runLoop);
}

bool performOnMainIfInstalled(std::function<void()> work) {
  const std::lock_guard lock(g_mainRunLoopChange);
  RunLoop* runLoop = g_mainRunLoop.load();
  // The lock is held while the work is queued, so the loop cannot be removed or destroyed in
  // between. The caller never waits for the work to run.
  return runLoop && runLoop->performOnMainThread(std::move(work), false);
}

bool RunLoop::isMainThread() {
  RunLoop* runLoop = g_mainRunLoop.load();
  return runLoop && runLoop->m_thread == std::this_thread::get_id();
}

void RunLoop::assertMainThread() const { ALGOTEST_ASSERT(m_thread == std::this_thread::get_id()); }

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, Timer::Callback callback) {
  assertMainThread();
  // A repeating timer is held to the minimum interval, while a one-shot timer may be zero; a
  // negative interval becomes zero.
  interval = std::max(interval, repeats ? kMinimumTimerInterval : 0.0);
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, now() + interval, std::move(callback)));
  schedule(timer);
  return timer;
}

void RunLoop::schedule(const std::shared_ptr<Timer>& timer) {
  // The order number breaks ties between equal fire dates, so such timers fire in the order they
  // were scheduled and map keys stay unique.
  m_timers.emplace(ScheduledTimer{timer->m_fireDate, m_nextOrder++}, timer);
}

void RunLoop::performAfterDelay(PerformRequest request, double delay, std::function<void()> action) {
  auto timer = scheduleTimer(std::max(delay, 0.0), false, [this, action = std::move(action)](Timer& fired) {
    // The record is dropped before the action runs, so a perform that the action schedules again
    // survives.
    forgetPerform(&fired);
    action();
  });
  m_delayedPerforms.push_back({std::move(request), std::move(timer)});
}

void RunLoop::cancelPreviousPerformRequests(const PerformRequest& request) {
  assertMainThread();
  std::erase_if(m_delayedPerforms, [&](DelayedPerform& perform) {
    if (!(perform.request == request)) return false;
    // The invalidated timer stays in m_timers until its date comes, and fireDueTimers skips it
    // there.
    perform.timer->invalidate();
    return true;
  });
}

void RunLoop::cancelPreviousPerformRequests(const void* target) {
  assertMainThread();
  std::erase_if(m_delayedPerforms, [&](DelayedPerform& perform) {
    if (perform.request.target != target) return false;
    perform.timer->invalidate();
    return true;
  });
}

size_t RunLoop::pendingPerformRequests(const void* target) const {
  assertMainThread();
  return static_cast<size_t>(std::count_if(m_delayedPerforms.begin(), m_delayedPerforms.end(),
                                           [&](const DelayedPerform& perform) { return perform.request.target == target; }));
}

bool RunLoop::hasPendingOneShotTimers() const {
  assertMainThread();
  return std::any_of(m_timers.begin(), m_timers.end(),
                     [](const auto& scheduled) { return scheduled.second->isValid() && !scheduled.second->repeats(); });
}

void RunLoop::forgetPerform(const Timer* timer) {
  std::erase_if(m_delayedPerforms, [&](const DelayedPerform& perform) { return perform.timer.get() == timer; });
}

bool RunLoop::performOnMainThread(std::function<void()> work, bool waitUntilDone) {
  const bool onThisThread = m_thread == std::this_thread::get_id();
  // Queuing here would deadlock, because only this thread runs the queue, so the work runs inline.
  if (waitUntilDone && onThisThread) {
    work();
    return true;
  }
  std::future<void> done;
  {
    std::lock_guard lock(m_queueMutex);
    if (waitUntilDone) {
      // Shared, because the queue holds copyable functions; a queue destroyed before running the
      // work breaks the promise, which ends the wait.
      auto promise = std::make_shared<std::promise<void>>();
      done = promise->get_future();
      m_queue.push_back([work = std::move(work), promise] {
        work();
        promise->set_value();
      });
    } else {
      m_queue.push_back(std::move(work));
    }
  }
  // The loop's own thread does not wait on a non-empty queue, so only other threads need to wake
  // it.
  if (!onThisThread) m_eventSource->wake();
  if (!waitUntilDone) return true;
  try {
    done.get();
    return true;
  } catch (const std::future_error&) {
    ALGOTEST_LOG_ERROR("The main run loop ended before running work a thread waited for");
    return false;
  }
}

bool RunLoop::runQueuedWork() {
  // Only the work queued before the pass: work that queues more runs in the next pass, after
  // the timers and events that are due meanwhile.
  std::deque<std::function<void()>> work;
  {
    std::lock_guard lock(m_queueMutex);
    // The work runs outside the lock, so an item that queues more work or calls
    // performOnMainThread does not deadlock.
    work.swap(m_queue);
  }
  for (auto& item : work) item();
  return !work.empty();
}

bool RunLoop::fireDueTimers() {
  const double time = now();
  std::vector<std::shared_ptr<Timer>> due;
  // Due timers are taken out before any fires, so a timer a callback schedules for now waits for
  // the next pass.
  while (!m_timers.empty() && m_timers.begin()->first.fireDate <= time) {
    due.push_back(std::move(m_timers.begin()->second));
    m_timers.erase(m_timers.begin());
  }
  bool fired = false;
  for (auto& timer : due) {
    if (!timer->isValid()) continue;
    timer->fire();
    fired = true;
    if (timer->isValid() && timer->m_repeats) {
      // With interval 1, fireDate 10 and time 12.5, missed is 2 and the next date becomes 13, so
      // one firing stands for the missed ones. A one-shot timer is not scheduled again.
      const double missed = std::floor((time - timer->m_fireDate) / timer->m_interval);
      timer->m_fireDate += timer->m_interval * (missed + 1);
      schedule(timer);
    }
  }
  return fired;
}

bool RunLoop::runPass(bool mayWait) {
  bool didWork = runQueuedWork();
  // fireDueTimers comes first in the expression so that || does not skip it when queued work
  // already ran.
  didWork = fireDueTimers() || didWork;
  double timeout = 0;
  // After any work the wait timeout stays 0, which only dispatches the events already there; a
  // pass with nothing due waits until the next timer, or without limit (-1).
  if (mayWait && !didWork) {
    std::lock_guard lock(m_queueMutex);
    if (m_queue.empty() && !m_stopped) {
      // Invalidated timers still in the map only shorten the wait.
      timeout = m_timers.empty() ? -1.0 : std::max(0.0, m_timers.begin()->first.fireDate - now());
    }
  }
  return m_eventSource->waitAndDispatch(timeout) || didWork;
}

void RunLoop::runPending() {
  assertMainThread();
  // It ends once a pass runs no work, no timer and no event.
  while (runPass(false)) {
  }
}

void RunLoop::run() {
  assertMainThread();
  for (;;) {
    {
      std::lock_guard lock(m_queueMutex);
      if (m_stopped) {
        // The flag is reset so that a later run() does not return at once; a stop() made before
        // run() ends it after no pass.
        m_stopped = false;
        return;
      }
    }
    runPass(true);
  }
}

void RunLoop::stop() {
  {
    std::lock_guard lock(m_queueMutex);
    m_stopped = true;
  }
  // Waking ends a wait in progress, so run() sees the flag without waiting for a timer or an
  // event.
  m_eventSource->wake();
}

}  // namespace platform
