// Which of SDL's key presses are key commands.
#pragma once

#include "platform/ui/KeyCommand.h"

#include <cstdint>
#include <optional>

namespace ui {

// The command of a key with the modifiers held (SDL's KMOD_ bits), none for any other press. Either
// Ctrl key counts; Alt or the system key held as well makes no command, nor does a modifier with
// Escape.
std::optional<KeyCommand> keyCommandFor(int32_t key, uint16_t modifiers);

}  // namespace ui
