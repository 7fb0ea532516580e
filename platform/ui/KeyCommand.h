// The desktop's editing keys as commands the screens answer, as their buttons would.
#pragma once

namespace ui {

class ViewController;

// Undo: Ctrl+Z. Redo: Ctrl+Shift+Z or Ctrl+Y. Dismiss: Escape, which closes what a tap outside
// closes (an open panel, a popover) and sheets.
enum class KeyCommand { Undo, Redo, Dismiss };

// Offers the command to the front-most presentation among the controllers the root shows (the
// root itself while nothing is presented): first to its views, front-most first and depth first
// (a view hidden, transparent or not taking touches is skipped with everything in it, as a touch
// would be), then to the controllers from the innermost out to that presentation. Nothing under
// the presentation hears it. True when one acted on it.
bool routeKeyCommand(ViewController& root, KeyCommand command);

}  // namespace ui
