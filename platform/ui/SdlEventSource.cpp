// Waiting for SDL events and waking the wait from other threads.
#include "platform/ui/SdlEventSource.h"

#include "algotest/algotest/algotest_log.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace ui {

SdlEventSource::SdlEventSource(Handler handler) : m_handler(std::move(handler)), m_wakeEventType(SDL_RegisterEvents(1)) {
  if (m_wakeEventType == static_cast<uint32_t>(-1)) {
    ALGOTEST_LOG_ERROR("SDL has no user event type left: other threads cannot wake the run loop early");
  }
}

bool SdlEventSource::waitAndDispatch(double timeoutSeconds) {
  SDL_Event event;
  bool got;
  if (timeoutSeconds < 0) {
    got = SDL_WaitEvent(&event) == 1;
  } else if (timeoutSeconds == 0) {
    got = SDL_PollEvent(&event) == 1;
  } else {
    // Rounded up, so that a wait for a timer never ends just before the timer is due.
    got = SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(timeoutSeconds * 1000.0))) == 1;
  }
  bool handled = false;
  while (got) {
    if (event.type != m_wakeEventType) {
      m_handler(event);
      handled = true;
    }
    got = SDL_PollEvent(&event) == 1;
  }
  return handled;
}

void SdlEventSource::wake() {
  if (m_wakeEventType == static_cast<uint32_t>(-1)) return;
  SDL_Event event{};
  event.type = m_wakeEventType;
  SDL_PushEvent(&event);
}

}  // namespace ui
