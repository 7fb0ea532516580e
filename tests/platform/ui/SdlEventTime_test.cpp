// Input events' own times: SDL's stamps, and X's server times where SDL handed them on before its own events.
#include "platform/ui/SdlEventTime.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The loop's clock and SDL's tick count when it takes each event.
constexpr double KLoopNow = 100;
constexpr uint32_t KTicksNow = 50'000;
uint32_t ticksNow() { return KTicksNow; }

SDL_Event sdlEventAt(uint32_t type, uint32_t ticks) {
  SDL_Event event{};
  event.type = type;
  event.common.timestamp = ticks;
  return event;
}

// The loop takes every event at once, long after the first (its tick count now).
double timeOf(ui::SdlEventTime& times, const SDL_Event& event) { return times.timeOf(event, KLoopNow); }

TEST(SdlEventTime, AnEventWithoutAServerTimeHappenedWhenSdlStampedIt) {
  ui::SdlEventTime times(ticksNow);
  const uint32_t ticks = KTicksNow;
  const double down = timeOf(times, sdlEventAt(SDL_MOUSEBUTTONDOWN, ticks - 900));
  const double up = timeOf(times, sdlEventAt(SDL_MOUSEBUTTONUP, ticks - 400));
  EXPECT_DOUBLE_EQ(up - down, 0.5);
  EXPECT_DOUBLE_EQ(up, KLoopNow - 0.4);
  EXPECT_EQ(timeOf(times, sdlEventAt(SDL_MOUSEMOTION, ticks + 5000)), KLoopNow) << "never later than now";
}

// A click of 0.12 s whose release the loop took half a second late (a slow frame): SDL stamps the
// release late, X's times keep the click's length. The server's clock is far from SDL's.
TEST(SdlEventTime, AButtonEventFromXTakesTheServersTimeOnSdlsClock) {
  ui::SdlEventTime times(ticksNow);
  const uint32_t ticks = KTicksNow - 2000;
  const uint32_t server = 7'000'000;
  times.noteServerTime(SDL_MOUSEBUTTONDOWN, server, ticks + 3);
  const double down = timeOf(times, sdlEventAt(SDL_MOUSEBUTTONDOWN, ticks + 3));
  times.noteServerTime(SDL_MOUSEBUTTONUP, server + 120, ticks + 600);
  const double up = timeOf(times, sdlEventAt(SDL_MOUSEBUTTONUP, ticks + 600));
  EXPECT_NEAR(up - down, 0.12, 1e-9);

  // A press taken sooner after the server made it shows SDL's clock closer: later events use it.
  times.noteServerTime(SDL_MOUSEBUTTONDOWN, server + 1000, ticks + 1001);
  const double second = timeOf(times, sdlEventAt(SDL_MOUSEBUTTONDOWN, ticks + 1001));
  times.noteServerTime(SDL_MOUSEBUTTONUP, server + 1050, ticks + 1400);
  EXPECT_NEAR(timeOf(times, sdlEventAt(SDL_MOUSEBUTTONUP, ticks + 1400)) - second, 0.05, 1e-9);
}

// Only the SDL event that translates the X event takes its time: an event of another kind, or one
// after it, keeps SDL's stamp.
TEST(SdlEventTime, AServerTimeGoesOnlyToTheEventSdlMadeOfIt) {
  ui::SdlEventTime times(ticksNow);
  const uint32_t ticks = KTicksNow - 2000;
  times.noteServerTime(SDL_MOUSEBUTTONDOWN, 5000, ticks);
  const double motion = timeOf(times, sdlEventAt(SDL_MOUSEMOTION, ticks + 700));
  const double press = timeOf(times, sdlEventAt(SDL_MOUSEBUTTONDOWN, ticks + 800));
  EXPECT_NEAR(press - motion, 0.1, 1e-9);
}

}  // namespace
