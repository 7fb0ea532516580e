// The engine's view of a tool's screen menu: touches, lifecycle hooks, actions and redraw requests.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/Tools/TouchHandler.h"

class PhotoEditorToolMenuInterface;

// A tool owns at most one bridge, made by the menu factory in the tool's constructor and deleted
// with the tool. The tool asks it first about every action and every touch.
class PhotoEditorToolMenu : public TouchHandler {
 public:
  ~PhotoEditorToolMenu() override = default;

  // The start-screen tool calls it after the common attach hook.
  virtual void onStartScreenAttach() = 0;
  virtual void onAttach() = 0;
  // On detach and when the tool releases its GL resources.
  virtual void onDetach() = 0;
  virtual void onRecreateGLResources() = 0;
  virtual void onRedraw(double time, bool flag) = 0;
  // PhotoEditorAction::KNoValue when the bridge does not handle the code.
  virtual double doAction(PhotoEditorAction::Action code, double x, double y) = 0;
  // True once after the menu asked for a redraw.
  virtual bool takeRedrawRequest(double time) = 0;
  // Builds and shows the screen menu; called once by the tool's constructor.
  virtual void createMenu() = 0;
  virtual bool isAtDefaults() = 0;
  virtual void setToolMenuInterface(PhotoEditorToolMenuInterface* tool) = 0;
  virtual PhotoEditorToolMenuInterface* getToolMenuInterface() = 0;
  virtual void requestRedraw() = 0;
};
