// Input events' own times: X's server time where SDL handed it on, else SDL's stamp.
#include "platform/ui/SdlEventTime.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>

namespace ui {
namespace {

// The later minus the earlier of two tick counts that may have wrapped in between.
int32_t ticksBetween(uint32_t earlier, uint32_t later) { return static_cast<int32_t>(later - earlier); }

}  // namespace

SdlEventTime::SdlEventTime() : SdlEventTime(SDL_GetTicks) {}

// Turning SDL_SYSWMEVENT on is what makes SDL queue the window-system events at all; without it
// noteWindowSystemEvent never runs and every event keeps SDL's own stamp.
SdlEventTime::SdlEventTime(Ticks ticksNow) : m_ticksNow(ticksNow) { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

void SdlEventTime::noteWindowSystemEvent(const SDL_Event& event) {
  // Cleared first, so a window-system event that is not an X press, release or motion leaves no
  // server time waiting for a later SDL event.
  m_pending.reset();
#if defined(SDL_VIDEO_DRIVER_X11)
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = message->msg.x11.event;
  uint32_t sdlType = 0;
  Time server = 0;
  switch (x.type) {
    case ButtonPress:
      sdlType = SDL_MOUSEBUTTONDOWN, server = x.xbutton.time;
      break;
    case ButtonRelease:
      sdlType = SDL_MOUSEBUTTONUP, server = x.xbutton.time;
      break;
    case MotionNotify:
      sdlType = SDL_MOUSEMOTION, server = x.xmotion.time;
      break;
    default:
      return;
  }
  noteServerTime(sdlType, static_cast<uint32_t>(server), event.common.timestamp);
#else
  (void)event;
#endif
}

void SdlEventTime::noteServerTime(uint32_t sdlType, uint32_t serverTime, uint32_t ticks) {
  const uint32_t lag = ticks - serverTime;
  // The lag stays the smallest one seen, compared as a wrapped difference: a lag of 50 followed by
  // 30 gives ticksBetween(50, 30) = -20, so the lag becomes 30; a later 40 gives +10 and it stays
  // 30.
  if (!m_lag || ticksBetween(*m_lag, lag) < 0) m_lag = lag;
  m_pending = ServerStamp{sdlType, serverTime + *m_lag};
}

double SdlEventTime::timeOf(const SDL_Event& event, double now) {
  if (event.type == SDL_SYSWMEVENT) {
    noteWindowSystemEvent(event);
    return now;
  }
  uint32_t ticks = event.common.timestamp;
  // Only the next event, and only if its type is the one the X event turns into, takes the server
  // time; the stamp is dropped either way.
  if (m_pending && m_pending->sdlType == event.type) ticks = m_pending->ticks;
  m_pending.reset();
  // Clamped at zero, so a stamp ahead of the tick count never puts the event after now; 250 ticks
  // old gives now - 0.25.
  const int32_t age = std::max(0, ticksBetween(ticks, m_ticksNow()));
  return now - age / 1000.0;
}

}  // namespace ui
