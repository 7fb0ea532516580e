// A copy of a tool queue's initial layers, drawn while the user compares the photo with the original.
#pragma once

#include <memory>

class PhotoEditorLayerArray;
class UndoRedoQueue;

// The photo as it was before the tool's unapplied changes: made on demand from the tool queue's
// initial layer array, its textures loaded while shown and released when they may go.
class OriginalLayerView {
 public:
  OriginalLayerView();
  ~OriginalLayerView();
  OriginalLayerView(const OriginalLayerView&) = delete;
  OriginalLayerView& operator=(const OriginalLayerView&) = delete;

  // Makes the copy when missing and loads its layers' textures; nothing without initial layers.
  void show(const UndoRedoQueue& queue);
  void releaseTextures();
  // Deletes the copy: the initial layers changed (apply, revert).
  void drop();
  // Null until shown.
  PhotoEditorLayerArray* layers() const { return m_layers.get(); }

 private:
  std::unique_ptr<PhotoEditorLayerArray> m_layers;
};
