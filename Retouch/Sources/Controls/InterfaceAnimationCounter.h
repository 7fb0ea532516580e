// Raising the editing view's count of running interface animations for one animation.
#pragma once

#include <functional>

// Raises g_ui_animation_counter by one and returns the completion that lowers it again: exactly
// once, when the completion first runs or, should it never run, when the last copy of it goes.
// While the count is above 0 the editing view draws only what the engine animates, so a raise
// that is never lowered would stop its drawing for good.
std::function<void(bool finished)> raiseInterfaceAnimationCounter();
// The same, the returned completion running then after lowering the count.
std::function<void(bool finished)> raiseInterfaceAnimationCounter(std::function<void(bool finished)> then);
