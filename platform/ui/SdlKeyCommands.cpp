// Mapping SDL's key codes and modifiers onto key commands.
#include "platform/ui/SdlKeyCommands.h"

#include <SDL2/SDL.h>

namespace ui {

std::optional<KeyCommand> keyCommandFor(int32_t key, uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  // Checked before the key, so Alt or the system key rules out every command.
  if ((modifiers & (KMOD_ALT | KMOD_GUI)) != 0) return std::nullopt;
  switch (key) {
    case SDLK_ESCAPE:
      if (ctrl || shift) return std::nullopt;
      return KeyCommand::Dismiss;
    case SDLK_z:
      if (!ctrl) return std::nullopt;
      // Ctrl+Z undoes and Ctrl+Shift+Z redoes, while Ctrl+Y redoes only without Shift.
      return shift ? KeyCommand::Redo : KeyCommand::Undo;
    case SDLK_y:
      if (!ctrl || shift) return std::nullopt;
      return KeyCommand::Redo;
    default:
      return std::nullopt;
  }
}

}  // namespace ui
