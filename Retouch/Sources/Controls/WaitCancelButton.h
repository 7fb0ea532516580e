// The Cancel button a wait's dimming layer offers when what the screen waits for can be cancelled.
#pragma once

#include <functional>

namespace ui {
class Button;
class View;
}  // namespace ui

// Places a "Cancel" button (in the program's language) on the dimming layer, centred just below
// top (where the wait's strip ends, in the layer's coordinates), clear of what the layer dims. A
// press runs onCancel once and takes the button away; the button goes with the layer, so nothing
// runs once the wait has ended.
ui::Button& addWaitCancelButton(ui::View& dimming, double top, std::function<void()> onCancel);
