// A timer on the main run loop: fires once or repeatedly until invalidated.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class RunLoop;

// Scheduled with RunLoop::scheduleTimer. The run loop keeps the timer until it is invalidated
// (a one-shot timer invalidates itself after firing); a holder keeps the shared pointer only to
// invalidate it or ask whether it is still valid. Used on the main thread only.
class Timer {
 public:
  using Callback = std::function<void(Timer&)>;

  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  double interval() const { return m_interval; }
  bool repeats() const { return m_repeats; }
  bool isValid() const { return m_valid; }
  // The clock time of the next firing.
  double fireDate() const { return m_fireDate; }

  // Stops the timer for good and lets its callback (and what it captured) go; the run loop drops
  // it on its next pass. Safe inside the timer's own callback.
  void invalidate();
  // Calls the callback now, without changing the schedule; a one-shot timer is invalidated.
  void fire();

 private:
  friend class RunLoop;
  Timer(double interval, bool repeats, double fireDate, Callback callback);

  double m_interval;
  bool m_repeats;
  double m_fireDate;
  bool m_valid = true;
  Callback m_callback;
};

}  // namespace platform
