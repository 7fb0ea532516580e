// How the process ends when the X server its windows are on goes away.
#pragma once

namespace ui {

// Xlib ends the process with exit() when its connection to the X server breaks, from wherever the
// program stands (deep in the event pump, a window and its views alive on the stack): the static
// objects' destructors then tear down, under that live window, what it still holds, and the heap
// is corrupted. Installed once, the process ends at once instead, with the status Xlib ends it
// with (1) and no destructor run; what a run leaves in the temporary folder goes at a later start.
void endAtOnceWhenTheDisplayGoes();

}  // namespace ui
