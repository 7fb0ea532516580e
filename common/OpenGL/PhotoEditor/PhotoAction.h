// One replayable change of the undo/redo history, performed on undo or on redo.
#pragma once

#include "OpenGL/PhotoEditor/TCopyInterface.h"
#include "Sessions/SessionObject.h"

#include <set>

class PhotoEditorLayer;
class PhotoEditorLayerArray;
class PhotoEditorTool;

// Every undo record holds two actions, one for each direction. An action is absolute: it sets a
// value (a transform, a tile's pixels, the whole layer array ...) rather than applying a
// difference, so undo and redo are the same operation with different data. An action never
// changes after construction; performing it leaves it intact, so it can be performed again.
class PhotoAction : public SessionObject, public TCopyInterface<PhotoAction> {
 public:
  // Performs the change on the process-wide editor and the tool. Progress goes from..to; (0, 0)
  // reports nothing. A layer that no longer has the stored id is a broken invariant that stops
  // the process: the queue checks its records with canPerformOn before it performs them.
  virtual void performAction(PhotoEditorTool* tool, double from, double to) = 0;
  // Bytes of undo files this action keeps alive that are not in `counted` yet (a whole RGBA
  // tile each, whatever the stored size); adds those files to `counted`.
  virtual long getSizeOnDisk(std::set<int>& counted) const = 0;
  // Whether the action restores a complete situation by itself; no action of the editor does.
  virtual bool isFullStateAction() const { return false; }
  // Whether the action can be performed with `tool` on `layers`, the array the editor will show
  // when its turn comes; an action that replaces the array sets `layers` to the one it will show.
  // Lets the queue refuse a damaged history before it changes anything.
  virtual bool canPerformOn(PhotoEditorTool* tool, PhotoEditorLayerArray*& layers) const = 0;

 protected:
  // Reports `to` as progress to the user interface unless the range is empty.
  static void reportProgress(double from, double to);
  // The editor's layer at layerIndex, which must still carry layerId; stops the process otherwise.
  static PhotoEditorLayer* getCheckedLayer(int layerIndex, int layerId);
  // Whether layers holds a layer with layerId at layerIndex.
  static bool holdsLayer(PhotoEditorLayerArray* layers, int layerIndex, int layerId);
  // Whether the undo file can be read and holds `bytes` bytes; logged when not. A step reads every
  // file it needs this way before it changes anything.
  static bool undoFileIsReadable(int undoFile, long bytes);
};
