// The tie between a tool's own undo queue and the editor's image history, and background layer recording.
#include "OpenGL/Tools/PhotoEditorToolCommon.h"

#include "OpenGL/GLUtils/GLWorkScope.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "algotest/algotest/algotest_log.h"
#include "OpenGL/Tools/ToolCodes.h"

#include <algorithm>

namespace {

// Host action sent with a global history index, in setGlobalHistoryIndex and onUndo.
constexpr PhotoEditorAction::Action KActionHistoryForward = 188;
using tool_codes::KActionRecordLayers;

}  // namespace

// Undoes every record in the tool's own queue, then refreshes the undo and redo buttons.
void PhotoEditorToolCommon::restoreEditorState() {
  m_undo_queue.revertAllActions();
  updateUndoRedoControls();
}

// After the host records a change, the global indexes move to the host's current item; an
// unchanged index leaves them alone.
void PhotoEditorToolCommon::applyChanges(const std::string& name, double x, double y) {
  m_host->applyChanges(name, x, y);
  // A negative host index is read as 0.
  const int m = std::max(0, m_host->getCurrentHistoryItemIndex());
  if (m == m_global_history_last_index) return;
  m_global_history_last_index = m_global_history_current_index = m;
  // Keeps the initial index below the new item: initial 5 with a new item at 3 becomes 2.
  if (m_global_history_initial_index >= m) m_global_history_initial_index = m - 1;
}

// Moves the editor's global history to index and keeps the tool in line. A negative index only
// marks the current index -1. Past the initial index, while the tool queue has records ahead, the
// host is told through an action; otherwise it reverts to the item, and the tool rebuilds its
// queue start, selection state and layers at once or, when called during a queue undo or redo,
// later in afterToolUndoRedo.
void PhotoEditorToolCommon::setGlobalHistoryIndex(int index) {
  if (index < 0) {
    m_global_history_current_index = -1;
    return;
  }
  if (index != m_global_history_last_index) {
    m_global_history_last_index = index;
    if (m_global_history_initial_index < index && m_undo_queue.getUndoPosition() < m_undo_queue.getNumRecords()) {
      m_host->doAction(KActionHistoryForward, index, 0);
    } else {
      m_host->revertToHistoryItem(index);
      if (m_not_in_undo_redo) {
        m_undo_queue.updateInitialState();
        saveNoSelectionState();
        onLayersChanged();
      } else {
        m_history_changed_in_undo_redo = true;
      }
    }
  }
  m_global_history_current_index = index;
}

// Runs the rebuild that setGlobalHistoryIndex held back while the queue was undoing or redoing.
void PhotoEditorToolCommon::afterToolUndoRedo() {
  if (m_history_changed_in_undo_redo) {
    m_undo_queue.updateInitialState();
    saveNoSelectionState();
    onLayersChanged();
  }
}

// With the tool queue at its start, undo steps the global history back one item if there is one.
// Otherwise one queue record is undone with m_not_in_undo_redo false, so history moves it triggers
// are deferred and handled below.
void PhotoEditorToolCommon::onUndo(bool save) {
  if (m_undo_queue.getUndoPosition() < 1) {
    if (m_global_history_last_index > 0) setGlobalHistoryIndex(m_global_history_last_index - 1);
  } else {
    const int current = m_global_history_current_index;
    m_not_in_undo_redo = false;
    m_undo_queue.doUndo();
    m_not_in_undo_redo = true;
    // If the undo dropped the current index from valid to -1 while it was within the last index,
    // the last index steps back and the host is told. Example: current 3, last 3, doUndo sets
    // current to -1; last becomes 2 and the host gets KActionHistoryForward with 2.
    if (m_history_changed_in_undo_redo) {
      afterToolUndoRedo();
    } else if (current >= 0 && m_global_history_current_index < 0 && current <= m_global_history_last_index) {
      --m_global_history_last_index;
      m_host->doAction(KActionHistoryForward, m_global_history_last_index, 0);
    }
    setNeedsRedraw();
  }
  updateUndoRedoControls();
  if (save) saveStateToSession();
}

// Redo first walks the global history up to the initial index; then it redoes the tool queue while
// the queue has records ahead or the global history is at its last item; otherwise it steps the
// global history forward.
void PhotoEditorToolCommon::onRedo(bool save) {
  if (m_global_history_last_index < m_global_history_initial_index) {
    setGlobalHistoryIndex(m_global_history_last_index + 1);
  } else if (m_undo_queue.getUndoPosition() < m_undo_queue.getNumRecords() ||
             m_global_history_last_index >= m_host->getNumHistoryItems() - 1) {
    m_not_in_undo_redo = false;
    m_undo_queue.doRedo();
    m_not_in_undo_redo = true;
    afterToolUndoRedo();
    setNeedsRedraw();
  } else {
    setGlobalHistoryIndex(m_global_history_last_index + 1);
  }
  updateUndoRedoControls();
  if (save) saveStateToSession();
}

// Undo is offered while either the tool queue or the global history has a step behind it.
bool PhotoEditorToolCommon::isUndoPossible() const {
  return m_undo_queue.getUndoPosition() > 0 || m_global_history_last_index > 0;
}

// Once the tool queue has records only the queue decides; otherwise the global history needs an
// item after the last index.
bool PhotoEditorToolCommon::isRedoPossible() const {
  if (m_undo_queue.getNumRecords() > 0) return m_undo_queue.getUndoPosition() < m_undo_queue.getNumRecords();
  return m_global_history_last_index < m_host->getNumHistoryItems() - 1;
}

// Records the layer change in the tool queue, refreshes the buttons and saves the session, in that
// order.
void PhotoEditorToolCommon::addChangedLayerActions(double from, double to) {
  m_undo_queue.addChangedLayerActions(from, to, true);
  updateUndoRedoControls();
  saveStateToSession();
}

// The flag stays set until finishAddChangedLayerActions.
void PhotoEditorToolCommon::startAddChangedLayerActions(double from, double to) {
  m_adding_layer_actions = true;
  // Packs both values in ten-thousandths, to in the low 16 bits and from above: from 0.25 and to
  // 0.5 give 5000 + 2500 * 65536 = 163845000. Values in [0, 1] keep the halves apart.
  const int range = static_cast<int>(to * 10000) + static_cast<int>(from * 10000) * 65536;
  // The recording runs on a background thread with a GL context under KActionRecordLayers.
  m_ui->runInBackgroundThreadWithGLContext(KActionRecordLayers, KActionRecordLayers, 1, range, 0, 0);
}

// Background side of startAddChangedLayerActions; a GL work scope is held for the whole recording.
void PhotoEditorToolCommon::addChangedLayerActionsInBackground(double from, double to) {
  const GLWorkScope glWork;
  // Only a full disk is caught; any other exception leaves this method.
  try {
    addChangedLayerActions(from, to);
  } catch (const PEDiskSpaceError&) {
    // The queue stores every tile before it appends a record, so the history has no step for the
    // change; the end action on the main thread tells the user once.
    ALGOTEST_LOG_ERROR("The change could not be saved: the undo store is full");
    m_disk_full.store(true);
  }
}

void PhotoEditorToolCommon::finishAddChangedLayerActions() {
  // A disk-full error from the background run is reported here, on the main thread.
  m_adding_layer_actions = false;
  reportDiskFullIfPending();
}

// exchange clears the flag as it reads it, so each pending error is shown once even when another
// thread set it.
void PhotoEditorToolCommon::reportDiskFullIfPending() {
  if (m_disk_full.exchange(false)) m_ui->onChangeNotSavedDiskFull();
}

void PhotoEditorToolCommon::reportUndoFileDamageIfPending() {
  if (m_undo_file_damaged.exchange(false)) m_ui->onChangeCannotBeUndone();
}

// History items here are the tool queue's saved states, not the host's.
int PhotoEditorToolCommon::getNumHistoryItems() const { return m_undo_queue.getNumStates(); }

// An index with no state returns false and leaves the outputs untouched.
bool PhotoEditorToolCommon::getHistoryItemData(int index, std::string& text, unsigned char*& pixels, int& width,
                                               int& height) const {
  const int id = m_undo_queue.findStateIdByStateIndex(index);
  if (id == -1) return false;
  return m_undo_queue.getStateData(id, text, pixels, width, height);
}

// -1 when the queue has no current state.
int PhotoEditorToolCommon::getCurrentHistoryItemIndex() const {
  const int id = m_undo_queue.getCurrentStateId();
  if (id == -1) return -1;
  return m_undo_queue.findStateIndexByStateId(id);
}

// An unknown index is ignored.
void PhotoEditorToolCommon::revertToHistoryItem(int index) {
  const int id = m_undo_queue.findStateIdByStateIndex(index);
  if (id == -1) return;
  m_undo_queue.loadState(id);
  setNeedsRedraw();
  updateUndoRedoControls();
}

// Reverts the host to item 0 only long enough to clone its layers, returns to the item it was on,
// swaps the clone in, loads its textures and records the result as one layer change.
void PhotoEditorToolCommon::restoreOriginal() {
  // Saved first so the host can be put back after the clone.
  const int current = m_host->getCurrentHistoryItemIndex();
  m_host->revertToHistoryItem(0);
  // The copy names the original's undo files; its textures are loaded from them below.
  PhotoEditorLayerArray* original = m_host->getLayerArray()->cloneWithoutTextures();
  m_host->revertToHistoryItem(current);
  // The clone is made while item 0 is loaded and swapped in only after the host is back on
  // current.
  m_host->swapLayerArray(original, true);
  delete original;
  m_host->getLayerArray()->loadMissingTextures(0, 1);
  // Recording goes through addChangedLayerActions, which also saves the session.
  addChangedLayerActions(0, 0);
  setNeedsRedraw();
}
