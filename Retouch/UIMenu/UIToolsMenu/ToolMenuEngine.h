// How a tool menu reaches the engine: its actions in the editing screen's scope, in order.
#pragma once

#include <functional>
#include <optional>

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"

// The main thread never blocks on the engine's locks. A tool menu's engine work runs in the
// editing screen's scope (queued in order while a job holds the engine), and a question to the
// engine is answered only when the locks are free or already held by the caller: from work run
// through perform, which follows the work queued before it. Main thread only.
class ToolMenuEngine {
 public:
  // Runs work in the registered editing screen's scope; what names it in the log. Without a
  // screen there is no engine to work on, and the work is dropped.
  static void perform(const char* what, std::function<void()> work);
  // doAction(code, x, y) as one piece of work.
  static void send(PhotoEditorAction::Action code, double x, double y);
  // The engine's answer to the action, or nothing while another thread holds the engine (or there
  // is no engine view).
  static std::optional<double> ask(PhotoEditorAction::Action code, double x = 0, double y = 0);
};
