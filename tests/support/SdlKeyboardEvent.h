// SDL keyboard events made by hand: typed text and key presses, as the desktop's input sends them.
#pragma once

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace testsupport {

// SDL_TEXTINPUT carrying text (at most 31 bytes, the size SDL gives one event).
inline SDL_Event sdlTextInputEvent(const std::string& text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::memcpy(event.text.text, text.data(), std::min(text.size(), sizeof event.text.text - 1));
  return event;
}

inline SDL_Event sdlKeyDownEvent(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  return event;
}

}  // namespace testsupport
