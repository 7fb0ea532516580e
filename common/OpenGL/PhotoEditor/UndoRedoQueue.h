// The undo/redo history of one tool: records found by diffing snapshots, check points, named states.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolState.h"
#include "OpenGL/PhotoEditor/SharedSessionRef.h"
#include "OpenGL/PhotoEditor/TCustomUndoRedoState.h"
#include "OpenGL/PhotoEditor/UndoRedoRecord.h"
#include "Sessions/SessionObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PhotoEditorTool;

// The queue does not watch edits. After an edit its tool asks it to compare the process-wide
// editor with the last situation it knows (addChangedLayerActions), and it appends one record per
// difference: the global history index, the tool state, the canvas settings, a layer's transform
// or state, one tile's undo file, or the whole layer array when the layers no longer match one to
// one. Undo and redo replay the records between check points. Snapshots are layer arrays without
// textures: they hold only geometry, transforms and tile undo-file ids, so tiles are compared by
// undo-file id, never by pixels.
//
// A damaged history read from a session (no check point, a record without an action, a position
// outside the records, a record naming a layer that is not there, an unknown state id) is refused
// with a log line before anything changes.
//
// No lock: one thread at a time; addChangedLayerActions runs under the GL lock like all GL work.
class UndoRedoQueue : public SessionObject {
 public:
  // Empty, position 0, no tool, no snapshots.
  UndoRedoQueue();
  ~UndoRedoQueue() override;
  UndoRedoQueue(const UndoRedoQueue&) = delete;
  UndoRedoQueue& operator=(const UndoRedoQueue&) = delete;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // The tool is not stored: its owner binds the queue with initUndoRedoQueue before reading.
  void serialize(SessionStorage* storage) override;

  // Binds the tool (null for none yet), takes the initial snapshots and forgets every record and state.
  void initUndoRedoQueue(PhotoEditorTool* tool);
  // Binds another tool to a queue read from a session, keeping its snapshots and records.
  void rebindTool(PhotoEditorTool* tool) { m_tool = tool; }
  // New initial and last known snapshots; the records stay.
  void updateInitialState();
  // One step back to the previous check point; false when nothing was undone.
  bool doUndo();
  // One step forward to the next check point; false when nothing was redone.
  bool doRedo();
  // Back to the initial layers and tool state; every record goes.
  void revertAllActions();
  // Records every difference between the editor and the last known snapshots, after giving
  // changed tiles their undo files (progress from..to). Only the batch's first record takes the
  // check-point flag. Discards whatever could have been redone.
  void addChangedLayerActions(double from, double to, bool checkPoint);
  void clearUndoActionsAfter(int first);
  // Deletes records first ... last (inclusive) and the history states inside that run.
  void clearUndoActionsInRange(int first, int last);
  void clearStates(int first, int last);

  // The id of the history state at the current position, saved now unless there is one already.
  int saveState(const std::string& text, bool withThumbnail);
  // Moves the editor, the tool and the queue to the state.
  void loadState(int stateId);
  // Moves only the queue to the state; the editor already shows it.
  void setCurrentUndoPositionbyStateId(int stateId);
  // The state's text and thumbnail (a C buffer the caller frees, null without one); false with an
  // empty item for an unknown id.
  bool getStateData(int stateId, std::string& text, unsigned char*& pixels, int& width, int& height) const;
  // The id of the index-th state in ascending id order, -1 if none.
  int findStateIdByStateIndex(int index) const;
  // The place of the id in ascending id order, -1 if absent.
  int findStateIndexByStateId(int stateId) const;
  // The id saved at the current position, -1 if none.
  int getCurrentStateId() const;
  // The last state (ascending ids) saved at or below the current position before the first one
  // above it, -1 if none.
  int getLowerStateId() const;
  // Bytes of tile undo files the history alone keeps alive: a whole RGBA tile per file.
  long getSizeOnDisk() const;

  // For the tools' undo and redo buttons and history lists.
  int getUndoPosition() const { return m_position; }
  // The next edit is appended after every record instead of cutting those past the position.
  void moveUndoPositionToEnd() { m_position = static_cast<int>(m_records.size()); }
  int getNumRecords() const { return static_cast<int>(m_records.size()); }
  int getNumStates() const { return static_cast<int>(m_states.size()); }
  // The layers the queue started from (no textures), null before it was bound.
  PhotoEditorLayerArray* getInitialLayerArray() const { return m_initial_layer_array.get(); }

 private:
  friend class UndoRedoQueueTestApi;

  // Appends one record after deleting the redo tail; only the first record of a batch is a check point.
  void appendRecord(PhotoAction* undoAction, PhotoAction* redoAction, bool& checkPoint);
  // Copies of the editor's layers and the tool's state become the last known ones, and with
  // withGlobalIndex also the tool's global history index.
  void refreshLastKnown(bool withGlobalIndex);
  void addLayerRecords(bool& checkPoint);
  // Whether the actions, in the order given, can be performed on the editor as it is now.
  bool canPerform(const std::vector<PhotoAction*>& actions) const;
  bool undoFromFullState(int checkPoint);
  bool isPositionValid(const char* function) const;
  // The state with that id, or null after logging.
  const TCustomUndoRedoState* findState(int stateId, const char* function) const;

  std::vector<std::unique_ptr<UndoRedoRecord>> m_records;
  int m_position = 0;
  std::map<int, TCustomUndoRedoState> m_states;
  std::map<int, int> m_state_ids;
  PhotoEditorTool* m_tool = nullptr;
  SharedSessionRef<PhotoEditorToolState> m_old_state;
  SharedSessionRef<PhotoEditorLayerArray> m_old_layer_array;
  int m_old_global_history_index = 0;
  SharedSessionRef<PhotoEditorToolState> m_initial_state;
  SharedSessionRef<PhotoEditorLayerArray> m_initial_layer_array;
  int m_initial_global_history_index = 0;
};
