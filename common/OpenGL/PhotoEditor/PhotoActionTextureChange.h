// The undo action that puts one tile's pixels back from an undo file.
#pragma once

#include "OpenGL/PhotoEditor/PhotoAction.h"

// Makes one tile of a layer's tiled image hold the pixels of an undo file. Every live action holds
// exactly one reference on its undo file: taken when made, cloned or read, released when deleted.
class PhotoActionTextureChange : public PhotoAction {
 public:
  PhotoActionTextureChange() = default;
  // Stores the id of the editor's layer at layerIndex, which must have a tiled image (a broken
  // invariant stops the process), and takes a reference on undoFile.
  PhotoActionTextureChange(int layerIndex, int textureIndex, int undoFile);
  ~PhotoActionTextureChange() override;
  PhotoActionTextureChange(const PhotoActionTextureChange&) = delete;
  PhotoActionTextureChange& operator=(const PhotoActionTextureChange&) = delete;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  void performAction(PhotoEditorTool* tool, double from, double to) override;
  long getSizeOnDisk(std::set<int>& counted) const override;
  // The layer must hold a tiled image with that tile.
  bool canPerformOn(PhotoEditorTool* tool, PhotoEditorLayerArray*& layers) const override;
  PhotoAction* clone() const override;

  int getUndoFile() const { return m_undo_file; }

 private:
  PhotoActionTextureChange(int layerIndex, int layerId, int textureIndex, int undoFile);

  int m_layer_index = 0;
  int m_layer_id = 0;
  int m_texture_index = 0;
  int m_undo_file = 0;
};
