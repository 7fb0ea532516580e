// The time the run loop schedules on: the system's steady clock, or a virtual one tests step.
#pragma once

namespace platform {

// Seconds since an arbitrary origin, never going backwards. Timers, delayed performs and
// animations all read one clock, so a test that replaces it steps every one of them together.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

// The monotonic system clock.
class SystemClock final : public Clock {
 public:
  double now() const override;
};

// A clock that moves only when told to. Used on the main thread only, like the run loop.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double start = 0.0) : m_now(start) {}
  double now() const override { return m_now; }
  // Moves the clock forward; a negative step is a broken invariant (time never goes back).
  void advance(double seconds);

 private:
  double m_now;
};

}  // namespace platform
