// The editing view the scripted driver's engine commands go through, in whichever program shows it.
#pragma once

#include <functional>
#include <optional>

class OpenGLRetouchView;

namespace automation {

// The view of the editing screen once it is ready for the engine, and how many jobs its screen
// still runs (the driver's idle wait waits for none).
struct DrivenEditingView {
  OpenGLRetouchView* view = nullptr;
  int runningJobs = 0;
};

// The view, or nothing while the screen is not ready; called on the main thread.
using DrivenEditingViewFinder = std::function<std::optional<DrivenEditingView>()>;

// A program whose editing screen is not the application's (the plug-in's host) names its own, on
// the main thread before its application launches. Without one the driver finds the application's
// editing screen once its GL start-up has finished.
void setDrivenEditingViewFinder(DrivenEditingViewFinder finder);

}  // namespace automation
