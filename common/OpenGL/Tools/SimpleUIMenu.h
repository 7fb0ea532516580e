// The plain bridge of a tool without a screen menu of its own.
#pragma once

#include "OpenGL/Tools/PhotoEditorToolMenuCommon.h"

// Handles no action, ignores redraw requests and builds no menu.
class SimpleUIMenu : public PhotoEditorToolMenuCommon {
 public:
  double doAction(PhotoEditorAction::Action, double, double) override { return PhotoEditorAction::KNoValue; }
  bool takeRedrawRequest(double) override { return false; }
  void createMenu() override {}
};
