// What the editor's view transform needs of the editor that owns it.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorAction.h"

class PhotoEditorUserInterface;

// Implemented by the photo editor. The view transform reads the size of the picture, tells the
// user interface when the view moved, asks for a redraw and reaches the tools through it. (The
// canvas clock and the display come from the editor's canvas, handed over separately.)
class PhotoEditorViewOwner {
 public:
  virtual ~PhotoEditorViewOwner() = default;

  // The canvas size of the editor's layer array, in image pixels.
  virtual int getLayerCanvasWidth() const = 0;
  virtual int getLayerCanvasHeight() const = 0;
  // Hears onImageShiftChanged and onImageScaleChanged; reaching it before one was set is a
  // programming error of the editor's caller.
  virtual PhotoEditorUserInterface* getUserInterface() = 0;
  // Marks the view for drawing at the next frame.
  virtual void requestRedraw() = 0;
  // Whether an active tool or an overlay tool is attached.
  virtual bool hasActiveOrOverlayTool() = 0;
  // The action goes to the overlay tool, then to the active tool, to those present.
  virtual void sendActionToOverlayAndActiveTool(PhotoEditorAction::Action action, double x, double y) = 0;
};
