// When SDL's input events happened, on the run loop's clock.
#pragma once

#include <cstdint>
#include <optional>

union SDL_Event;

namespace ui {

// SDL stamps an event with its tick count when it takes the event from the window system, which
// is late by whatever kept the main loop from asking: a slow frame between a press and its
// release would stretch a click into a long press. X stamps each input event when the server
// makes it, and SDL hands every X event on as a window-system event just before its own
// translation of it. So a button press, release or pointer motion from X takes the server's time,
// put on SDL's tick count by the smallest lag seen between the two clocks (the X event taken
// soonest after the server made it); every other event takes SDL's stamp.
class SdlEventTime {
 public:
  // SDL's tick count now.
  using Ticks = uint32_t (*)();

  // Asks SDL for the window-system events that carry X's times; reads SDL's tick count, or the given one.
  SdlEventTime();
  explicit SdlEventTime(Ticks ticksNow);

  // Called for every event in the order of the queue: the time the event happened, on the clock
  // whose time is now, never later than now.
  double timeOf(const SDL_Event& event, double now);
  // The server's time (ms) of the X event SDL handed on at its tick count, which becomes an SDL
  // event of the type next.
  void noteServerTime(uint32_t sdlType, uint32_t serverTime, uint32_t ticks);

 private:
  // The X event just handed on: the SDL event type it becomes, and its time in SDL ticks.
  struct ServerStamp {
    uint32_t sdlType;
    uint32_t ticks;
  };
  void noteWindowSystemEvent(const SDL_Event& event);

  Ticks m_ticksNow;
  std::optional<ServerStamp> m_pending;
  // SDL's tick count less the X server's time, the smallest seen (both wrap at 2^32 ms).
  std::optional<uint32_t> m_lag;
};

}  // namespace ui
