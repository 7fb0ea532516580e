// The removal tool's state record: what is marked, whether a result waits, and the saved selection.
#include "OpenGL/Tools/RetouchState.h"

#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "Sessions/SerializeValue.h"
#include "Sessions/SessionStorage.h"

#include <algorithm>
#include <climits>

// The default member initializers leave selection_undo at 0 before the assignment, so operator=
// releases nothing that this record does not own.
TRetouchState::TRetouchState(const TRetouchState& other) : SessionObject() { *this = other; }

TRetouchState& TRetouchState::operator=(const TRetouchState& other) {
  // Self-assignment would release the reference and then copy the zeroed field, losing the undo
  // file.
  if (this == &other) return *this;
  // The old reference is released before the other record's file is copied in.
  releaseSelectionUndo();
  retouch_min_x = other.retouch_min_x;
  retouch_min_y = other.retouch_min_y;
  retouch_max_x = other.retouch_max_x;
  retouch_max_y = other.retouch_max_y;
  selection_min_x = other.selection_min_x;
  selection_min_y = other.selection_min_y;
  selection_max_x = other.selection_max_x;
  selection_max_y = other.selection_max_y;
  selection_panel_visible = other.selection_panel_visible;
  apply_visible = other.apply_visible;
  has_changes = other.has_changes;
  no_selection_state_id = other.no_selection_state_id;
  selection_undo = other.selection_undo;
  // Each copy takes its own reference, which its destructor or next assignment releases.
  if (selection_undo != 0) getPhotoEditorHost()->incUndoFileRefCount(selection_undo);
  return *this;
}

TRetouchState::~TRetouchState() { releaseSelectionUndo(); }

const std::string& TRetouchState::staticTypeName() {
  static const std::string name = "TRetouchState";
  return name;
}

void TRetouchState::releaseSelectionUndo() {
  if (selection_undo != 0) getPhotoEditorHost()->releaseUndoFileReference(selection_undo);
  selection_undo = 0;
}

// Assigning a default record releases this one's reference and takes the temporary's 0, so the
// temporary's destructor releases nothing; the panel flag is reset too.
void TRetouchState::clear() { *this = TRetouchState(); }

void TRetouchState::adoptSelectionUndo(int undoFile) {
  releaseSelectionUndo();
  selection_undo = undoFile;
}

// min at the image size and max at 0 make the rectangle empty until extended. A single extend at
// (5, 7) gives min = max = (5, 7), which retouchRectEmpty still calls empty, since it needs min <
// max.
void TRetouchState::resetRetouchRect(int imageWidth, int imageHeight) {
  retouch_min_x = imageWidth;
  retouch_min_y = imageHeight;
  retouch_max_x = 0;
  retouch_max_y = 0;
}

// The extreme values let the first extend set both min and max to that point.
void TRetouchState::resetSelectionRect() {
  selection_min_x = selection_min_y = INT32_MAX;
  selection_max_x = selection_max_y = INT32_MIN;
}

void TRetouchState::extendRetouchRect(int x, int y) {
  retouch_min_x = std::min(retouch_min_x, x);
  retouch_min_y = std::min(retouch_min_y, y);
  retouch_max_x = std::max(retouch_max_x, x);
  retouch_max_y = std::max(retouch_max_y, y);
}

void TRetouchState::extendSelectionRect(int x, int y) {
  selection_min_x = std::min(selection_min_x, x);
  selection_min_y = std::min(selection_min_y, y);
  selection_max_x = std::max(selection_max_x, x);
  selection_max_y = std::max(selection_max_y, y);
}

void TRetouchState::serialize(SessionStorage* storage) {
  // The held reference is saved before reading, because loading overwrites the fields.
  const int heldBefore = selection_undo;
  serializeValue(storage, "retouch_min_x", retouch_min_x);
  serializeValue(storage, "retouch_min_y", retouch_min_y);
  serializeValue(storage, "retouch_max_x", retouch_max_x);
  serializeValue(storage, "retouch_max_y", retouch_max_y);
  serializeValue(storage, "selection_min_x", selection_min_x);
  serializeValue(storage, "selection_min_y", selection_min_y);
  serializeValue(storage, "selection_max_x", selection_max_x);
  serializeValue(storage, "selection_max_y", selection_max_y);
  serializeValue(storage, "no_selection_state_id", no_selection_state_id);
  serializeValue(storage, "apply_visible", apply_visible);
  serializeValue(storage, "has_changes", has_changes);
  // The undo file goes through a local so that loading cannot overwrite the field before the old
  // reference is released.
  int32_t readUndo = selection_undo;
  serializeValue(storage, "selection_undo", readUndo);
  // On save the record is unchanged and no reference counts move.
  if (!storage->isLoading()) return;
  // A record read over a live one gives back the reference it held before taking the new one.
  if (heldBefore != 0) {
    int released = heldBefore;
    getPhotoEditorHost()->releaseUndoFileReference(released);
  }
  // The loaded file gets its own reference, as any copy does.
  selection_undo = readUndo;
  if (selection_undo != 0) getPhotoEditorHost()->incUndoFileRefCount(selection_undo);
}

// Unlike serialize, equality also compares selection_panel_visible, and it compares the undo file
// by number.
bool TRetouchState::operator==(const TRetouchState& other) const {
  return retouch_min_x == other.retouch_min_x && retouch_min_y == other.retouch_min_y &&
         retouch_max_x == other.retouch_max_x && retouch_max_y == other.retouch_max_y &&
         selection_min_x == other.selection_min_x && selection_min_y == other.selection_min_y &&
         selection_max_x == other.selection_max_x && selection_max_y == other.selection_max_y &&
         selection_panel_visible == other.selection_panel_visible && apply_visible == other.apply_visible &&
         has_changes == other.has_changes && no_selection_state_id == other.no_selection_state_id &&
         selection_undo == other.selection_undo;
}
