// The progress hook through which the selection algorithms report how far a run has got.
#pragma once

namespace image_algorithm {

// Receives the fraction 0..1 of a run that is done. The tool that starts a selection run installs
// one that forwards to the screens; without one, progress goes nowhere.
using RetouchProgressHook = void (*)(double progress);

// Installs the hook for every later run (null removes it) and returns the one it replaces.
// Runs on other threads see the new hook from their next report on.
RetouchProgressHook setRetouchProgressHook(RetouchProgressHook hook);

// Hands the progress to the installed hook.
void notifyRetouchProgress(double progress);

}  // namespace image_algorithm
