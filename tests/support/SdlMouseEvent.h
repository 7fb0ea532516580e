// SDL mouse events made by hand, for feeding the UI layer's desktop input without a display.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace testsupport {

// SDL_MOUSEMOTION to (x, y), or a press or release (SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) of
// button there; button is ignored for a motion.
inline SDL_Event sdlMouseEvent(uint32_t type, uint8_t button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x, event.motion.y = y;
  } else {
    event.button.button = button, event.button.x = x, event.button.y = y;
  }
  return event;
}

}  // namespace testsupport
