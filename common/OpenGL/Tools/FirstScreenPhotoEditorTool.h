// The tool of the start screen: draws only the background and takes no part in editing.
#pragma once

#include "OpenGL/Tools/PhotoEditorToolCommon.h"
#include "OpenGL/Tools/PhotoEditorToolMenuInterface.h"

// Shown as the editor's overlay over the active tool while menu 2 is open. Touches reach its menu
// bridge and are timed as usual, but its own gestures do nothing: no pan, zoom or drawing.
class FirstScreenPhotoEditorTool : public PhotoEditorToolCommon, public PhotoEditorToolMenuInterface {
 public:
  FirstScreenPhotoEditorTool();

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  bool canUseTool(PhotoEditorHost*) override { return true; }
  bool onAttachToPhotoEditor(PhotoEditorHost* host) override;
  // Only tells the editor that the start screen closed (action 91): nothing is reverted or recorded.
  void onDetachFromPhotoEditor(bool keepChanges) override;
  void drawTool(bool) override {}
  void drawBackground() override;
  using PhotoEditorToolCommon::drawBackground;
  bool hasScrollBar() override { return false; }
  void showExifInfo() override {}
  double doToolAction(PhotoEditorAction::Action, double, double) override { return PhotoEditorAction::KNoValue; }
  bool isImageFrameVisible() override { return false; }
  void onTouchStart(int) override {}
  void onTouchMove(int) override {}
  void onTouchFinish(int) override {}
  void onTouchSingle() override {}
  void onTouchDouble() override {}

  // Hooks a start-screen menu may override to reach its tool; the start screen itself gives them
  // no behaviour: the query answers null, the others do nothing.
  virtual void* startScreenQueryObject() { return nullptr; }
  virtual void startScreenHookA() {}
  virtual void startScreenHookB() {}
  virtual void startScreenHookC() {}
};
