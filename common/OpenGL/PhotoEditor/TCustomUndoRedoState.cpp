// A named point of an undo/redo history: position, text, thumbnail and full snapshots.
#include "OpenGL/PhotoEditor/TCustomUndoRedoState.h"

#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "Sessions/SerializeValue.h"

TCustomUndoRedoState::TCustomUndoRedoState(int undoPosition, PhotoEditorToolState* state,
                                           PhotoEditorLayerArray* layerArray, int globalHistory,
                                           const std::string& text, int undoFile, int thumbnailWidth,
                                           int thumbnailHeight)
    : m_state(state),
      m_layer_array(layerArray),
      m_global_history(globalHistory),
      m_undo_position(undoPosition),
      m_text(text),
      m_undo_file(undoFile),
      m_thumbnail_width(thumbnailWidth),
      m_thumbnail_height(thumbnailHeight) {
  // Takes the reference for whatever undoFile is passed, 0 included; the copy constructor,
  // assignment and destructor all skip file 0.
  getPhotoEditorHost()->incUndoFileRefCount(m_undo_file);
}

// The snapshot holders are copied, so the copy shares the tool state and layers instead of cloning
// them.
TCustomUndoRedoState::TCustomUndoRedoState(const TCustomUndoRedoState& other)
    : m_state(other.m_state),
      m_layer_array(other.m_layer_array),
      m_global_history(other.m_global_history),
      m_undo_position(other.m_undo_position),
      m_text(other.m_text),
      m_undo_file(other.m_undo_file),
      m_thumbnail_width(other.m_thumbnail_width),
      m_thumbnail_height(other.m_thumbnail_height) {
  // Its own reference, balanced by this object's destructor.
  if (m_undo_file != 0) getPhotoEditorHost()->incUndoFileRefCount(m_undo_file);
}

TCustomUndoRedoState& TCustomUndoRedoState::operator=(const TCustomUndoRedoState& other) {
  if (this == &other) return *this;
  // Take the new reference before dropping the old one: both may name the same file.
  if (other.m_undo_file != 0) getPhotoEditorHost()->incUndoFileRefCount(other.m_undo_file);
  // Runs after the new reference is taken, so a file both states name never drops to zero in
  // between.
  if (m_undo_file != 0) getPhotoEditorHost()->releaseUndoFileReference(m_undo_file);
  m_state = other.m_state;
  m_layer_array = other.m_layer_array;
  m_global_history = other.m_global_history;
  m_undo_position = other.m_undo_position;
  m_text = other.m_text;
  m_undo_file = other.m_undo_file;
  m_thumbnail_width = other.m_thumbnail_width;
  m_thumbnail_height = other.m_thumbnail_height;
  return *this;
}

// Gives back the one thumbnail reference this state holds; file 0 holds none.
TCustomUndoRedoState::~TCustomUndoRedoState() {
  if (m_undo_file != 0) getPhotoEditorHost()->releaseUndoFileReference(m_undo_file);
}

const std::string& TCustomUndoRedoState::staticTypeName() {
  // Built once on first call; typeName returns this same string for every instance.
  static const std::string name = "TCustomUndoRedoState";
  return name;
}

void TCustomUndoRedoState::serialize(SessionStorage* storage) {
  const bool loading = storage->isLoading();
  // A state read over one that holds a thumbnail gives that reference up first.
  if (loading && m_undo_file != 0) getPhotoEditorHost()->releaseUndoFileReference(m_undo_file);
  serializeValue(storage, "undo_position", m_undo_position);
  serializeValue(storage, "text", m_text);
  serializeValue(storage, "global_history", m_global_history);
  serializeValue(storage, "undo_file", m_undo_file);
  // Takes the reference on the file number just read, keeping one reference per state.
  if (loading && m_undo_file != 0) getPhotoEditorHost()->incUndoFileRefCount(m_undo_file);
  serializeValue(storage, "thumbnail_width", m_thumbnail_width);
  serializeValue(storage, "thumbnail_height", m_thumbnail_height);
  // Dropping the held snapshots first makes the read fill an object another member already read
  // from the same entry, or a new one, rather than overwriting the objects this state shared with
  // its copies.
  if (loading) {
    m_state.reset();
    m_layer_array.reset();
  }
  m_state.serialize(storage, "state");
  m_layer_array.serialize(storage, "layer_array");
}
