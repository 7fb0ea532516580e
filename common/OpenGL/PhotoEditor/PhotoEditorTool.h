// The interface of an editing tool: what the editor, the undo queue and the tool's own frame cycle call.
#pragma once

#include "OpenGL/GLUtils/GLCanvas.h"
#include "OpenGL/PhotoEditor/InterfaceOrientation.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "Sessions/SessionObject.h"
#include "algotest/mathutils/vect.h"

#include <string>

class GLDisplay;
class PhotoEditorHost;
class PhotoEditorToolState;

// The usage-statistics event kinds and their parameter map belong to the statistics hooks of the
// tools; the interface only passes them through.
enum EStatisticAction : int;
class AditionalStatParamMap;

// Every editing mode of the editor is a tool. The editor keeps one active tool (plus the desktop
// tool of menu 1 and the overlay tool of menu 2), attaches it on a menu switch and forwards
// touches, redraw questions and drawing, numbered actions, undo and redo to it. The undo queue
// reads and restores the tool's state and its place in the image history. All behaviour lives in
// the common tool base; the operations keep the order of that base so that every tool agrees on it.
class PhotoEditorTool : public SessionObject {
 public:
  ~PhotoEditorTool() override = default;

  virtual void restoreEditorState() = 0;
  virtual bool canUseTool(PhotoEditorHost* host) = 0;
  // Called once after creation: the tool keeps the host and its user interface and sets itself up
  // for the current image and layer.
  virtual bool onAttachToPhotoEditor(PhotoEditorHost* host) = 0;
  // keepChanges false makes the tool revert what it did since it was attached.
  virtual void onDetachFromPhotoEditor(bool keepChanges) = 0;
  virtual bool canSwitchLayer() = 0;
  virtual bool hasChanges() = 0;
  virtual void releaseTempResources() = 0;
  virtual void releaseGLResources() = 0;
  virtual void recreateGLResources() = 0;
  // A query and a hook without behaviour in any tool; they keep their places in the order.
  virtual bool reservedQuery() { return false; }
  virtual void reservedHook() {}
  virtual void onLayerRemoved(int index) = 0;
  virtual void onLayerSelectionChanged() = 0;
  virtual void onEditorDestroy() = 0;
  virtual void onLayersChanged() = 0;
  virtual void onChangeDeviceOrientation(InterfaceOrientation orientation) = 0;
  // Before the editor switches between the original and the edited image.
  virtual void onOriginalImageSwitching(bool show, bool fromComparison) = 0;
  virtual void onOriginalImageSwitched(bool shown, bool fromComparison) = 0;
  virtual bool isAnimationInAction() = 0;
  virtual bool needsRedraw() = 0;
  // Whether needsRedraw will, on a later call, take a step the tool keeps until its time has come.
  virtual bool hasStepDueLater() const { return false; }
  // Draws the whole frame: background, image and the tool's marks.
  virtual void redraw(GLDisplay* display) = 0;
  virtual void performScheduledGLActions() = 0;
  // The answer is always true; the editor does not use it.
  virtual bool onTouch(GLDisplay* display, int x, int y, EGLTouchType type, int touchId, double time) = 0;
  virtual void onUndo(bool save) = 0;
  virtual void onRedo(bool save) = 0;

  // The five the undo queue calls. createToolState returns a new copy owned by the caller, or null
  // for a tool without state; setToolState copies the given state, which stays the caller's.
  virtual PhotoEditorToolState* createToolState() = 0;
  virtual void setToolState(PhotoEditorToolState* state) = 0;
  virtual bool isToolStateEqual(PhotoEditorToolState* state) = 0;
  // The image-history item the tool's work is based on, -1 for none.
  virtual int getGlobalHistoryIndex() = 0;
  virtual void setGlobalHistoryIndex(int index) = 0;

  // PhotoEditorAction::KNoValue when the tool does not handle the code.
  virtual double doAction(PhotoEditorAction::Action code, double x, double y) = 0;
  virtual bool hasTemporaryChanges() = 0;
  virtual void applyChanges(const std::string& name, double x, double y) = 0;
  virtual void updateToolControls() = 0;
  virtual void cleanHistory() = 0;
  // Writes the tool under "ActiveMenu" of the active session storage.
  virtual void saveStateToSession() = 0;
  virtual void doStatistic(EStatisticAction action, const std::string& name,
                           const AditionalStatParamMap* params) = 0;
  virtual void initStatistic() = 0;
  virtual void startStatistic() = 0;
  virtual void finishStatistic() = 0;

  // The frame cycle's parts. drawTool draws the image with the tool's marks, into the magnifier
  // when the argument is true.
  virtual void drawTool(bool magnifier) = 0;
  virtual void drawBackground() = 0;
  virtual void drawBackground(vect2<float> min, vect2<float> max) = 0;
  virtual void drawOriginal() = 0;
  virtual void drawHint(GLDisplay* display) = 0;
  virtual void drawImageFrame() = 0;
  virtual void drawImageFrame(const vect2<float>& min, const vect2<float>& max) = 0;
  virtual void drawImageFrame(const vect2<float>& min, const vect2<float>& max, float r, float g, float b,
                              float a) = 0;
  virtual bool hasScrollBar() = 0;
  virtual bool needsRedrawScrollbars() = 0;
  virtual void enableImageScissorTest() = 0;
  virtual void disableImageScissorTest() = 0;
  virtual void hideAllControls() = 0;
  virtual void showAllControls() = 0;
  virtual void showExifInfo() = 0;
  virtual void updateImageCenterShift() = 0;
  virtual void syncImageCenterWithShift() = 0;
  virtual void setAuxiliaryFlag(bool flag) = 0;
  virtual int getPositionType(const vect2<float>& screenPoint) = 0;
  virtual void restoreOriginal() = 0;
  virtual void onStartDrawing() = 0;
  virtual void onFinishDrawing() = 0;
  virtual unsigned getZoomedSize() = 0;
  virtual unsigned getEffectiveBrushSize() const = 0;
  virtual unsigned getEffectiveTapSize() = 0;
  virtual void startFadeAnimation() = 0;
  virtual bool isFadeAnimationInProgress() = 0;
  virtual float getFadeProgress() = 0;
  virtual void clearRedrawTimeout() = 0;
  // The tool's own action codes, after the common ones.
  virtual double doToolAction(PhotoEditorAction::Action code, double x, double y) = 0;
  virtual int getDisplayScale() const = 0;
  virtual bool isHintRequired() = 0;
  virtual void setNeedsRedraw() = 0;
  virtual bool isImageFrameVisible() = 0;
  virtual void addChangedLayerActions(double from, double to) = 0;
  virtual void updateUndoRedoControls() = 0;
  virtual void startAddChangedLayerActions(double from, double to) = 0;
  virtual void addChangedLayerActionsInBackground(double from, double to) = 0;
  virtual void finishAddChangedLayerActions() = 0;
  virtual void onTouchStart(int touchId) = 0;
  virtual void onTouchMove(int touchId) = 0;
  virtual void onTouchFinish(int touchId) = 0;
  virtual void onTouchSingle() = 0;
  virtual void onTouchDouble() = 0;
  virtual void onTouchLong() = 0;
  virtual bool isUndoPossible() const = 0;
  virtual bool isRedoPossible() const = 0;
  virtual void saveNoSelectionState() = 0;
  virtual void loadLastNoSelectionState() = 0;
  virtual bool checkMemoryForImage() = 0;
  virtual bool isMemoryEnoughForImage() = 0;
  virtual void reportProgress(double progress) = 0;
  // Whether a state read from a session belongs to this tool; the undo queue refuses a step that
  // would hand it another tool's state. Tools that keep no typed state accept any.
  virtual bool acceptsToolState(const PhotoEditorToolState*) const { return true; }
  // Whether what a session restored into the tool holds all its actions need; a tool that answers
  // false has logged what is missing, and the restore is refused. Tools that need nothing accept any.
  virtual bool isRestoredStateUsable() const { return true; }
};
