// A named point of an undo/redo history: position, text, thumbnail and full snapshots.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolState.h"
#include "OpenGL/PhotoEditor/SharedSessionRef.h"
#include "Sessions/SessionObject.h"

#include <string>

// A history state the user can jump back to: the queue position it was saved at, the text shown
// for it, a small flattened picture stored as an undo file, and copies of the tool state, the
// layers (without textures) and the global history index at that moment. The snapshots are shared
// by copies of the state and never shown directly. The state holds one reference on its thumbnail
// undo file for as long as it exists.
class TCustomUndoRedoState : public SessionObject {
 public:
  // Undo position -1, empty text, no snapshots, no thumbnail.
  TCustomUndoRedoState() = default;
  // Takes ownership of the tool state and the layers, and one reference on the thumbnail file.
  TCustomUndoRedoState(int undoPosition, PhotoEditorToolState* state, PhotoEditorLayerArray* layerArray,
                       int globalHistory, const std::string& text, int undoFile, int thumbnailWidth,
                       int thumbnailHeight);
  // Copies share the snapshots and take their own reference on the thumbnail file.
  TCustomUndoRedoState(const TCustomUndoRedoState& other);
  TCustomUndoRedoState& operator=(const TCustomUndoRedoState& other);
  ~TCustomUndoRedoState() override;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // The numbers and text, then the two snapshots as shared objects.
  void serialize(SessionStorage* storage) override;

  PhotoEditorToolState* getState() const { return m_state.get(); }
  const SharedSessionRef<PhotoEditorToolState>& getSharedState() const { return m_state; }
  PhotoEditorLayerArray* getLayerArray() const { return m_layer_array.get(); }
  int getGlobalHistory() const { return m_global_history; }
  int getUndoPosition() const { return m_undo_position; }
  void setUndoPosition(int position) { m_undo_position = position; }
  const std::string& getText() const { return m_text; }
  // 0 when the state has no thumbnail.
  int getUndoFile() const { return m_undo_file; }
  int getThumbnailWidth() const { return m_thumbnail_width; }
  int getThumbnailHeight() const { return m_thumbnail_height; }

 private:
  SharedSessionRef<PhotoEditorToolState> m_state;
  SharedSessionRef<PhotoEditorLayerArray> m_layer_array;
  int m_global_history = 0;
  int m_undo_position = -1;
  std::string m_text;
  int m_undo_file = 0;
  int m_thumbnail_width = 0;
  int m_thumbnail_height = 0;
};
