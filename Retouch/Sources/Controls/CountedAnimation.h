// View animations that the editing view waits for while they run.
#pragma once

#include <functional>

// Raises g_ui_animation_counter, animates, and lowers the counter in the completion before the
// caller's completion runs. The UI layer runs every completion exactly once, also when the
// animation is replaced or its view goes first, so the counter always comes back. A completion
// may outlive whoever started the animation: it must hold only what outlives it.
void animateCounted(double duration, double delay, unsigned options, const std::function<void()>& animations,
                    std::function<void(bool finished)> completion = {});
