// The undo action that puts one tile's pixels back from an undo file.
#include "OpenGL/PhotoEditor/PhotoActionTextureChange.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "Sessions/SerializeValue.h"
#include "algotest/algotest/algotest_log.h"

#include <cstdlib>

namespace {

// Casting to long before multiplying keeps large tiles from overflowing int; for example, size 256
// gives 256*256*4 = 262144 bytes.
long tileBytes(const ImageSplit& image) { return static_cast<long>(image.tex_size) * image.tex_size * 4; }

}  // namespace

// The id is read from the live layer at construction, so the action is tied to the layer currently
// at that index. A reference on the undo file is taken before the check, and the process aborts if
// the layer has no tiled image.
PhotoActionTextureChange::PhotoActionTextureChange(int layerIndex, int textureIndex, int undoFile)
    : m_layer_index(layerIndex), m_texture_index(textureIndex), m_undo_file(undoFile) {
  PhotoEditorHost* host = getPhotoEditorHost();
  PhotoEditorLayer* layer = host->getLayer(layerIndex);
  m_layer_id = layer->getLayerId();
  host->incUndoFileRefCount(m_undo_file);
  if (layer->getImageSplit()) return;
  ALGOTEST_LOG_ERROR("Texture action is unpossible with layer without ImageSplit");
  std::abort();
}

// This constructor reads no live layer, so it suits copies and loading. It still takes its own
// reference, so each destructor releases exactly one.
PhotoActionTextureChange::PhotoActionTextureChange(int layerIndex, int layerId, int textureIndex, int undoFile)
    : m_layer_index(layerIndex), m_layer_id(layerId), m_texture_index(textureIndex), m_undo_file(undoFile) {
  getPhotoEditorHost()->incUndoFileRefCount(m_undo_file);
}

// Balances the single reference taken in a constructor or while loading.
PhotoActionTextureChange::~PhotoActionTextureChange() { getPhotoEditorHost()->releaseUndoFileReference(m_undo_file); }

const std::string& PhotoActionTextureChange::staticTypeName() {
  static const std::string name = "TextureChangeAction";
  return name;
}

void PhotoActionTextureChange::serialize(SessionStorage* storage) {
  PhotoEditorHost* host = getPhotoEditorHost();
  // An action read over a live one gives its reference up first.
  if (storage->isLoading()) host->releaseUndoFileReference(m_undo_file);
  serializeValue(storage, "layer_index", m_layer_index);
  serializeValue(storage, "layer_id", m_layer_id);
  serializeValue(storage, "texture_index", m_texture_index);
  serializeValue(storage, "undo_file_index", m_undo_file);
  // Takes a reference on the newly read file, so the destructor's release stays balanced.
  if (storage->isLoading()) host->incUndoFileRefCount(m_undo_file);
}

// getCheckedLayer aborts on an id mismatch, and a missing image aborts as well. The undo file is
// only read, so the action can be performed again.
void PhotoActionTextureChange::performAction(PhotoEditorTool*, double from, double to) {
  ImageSplit* image = getCheckedLayer(m_layer_index, m_layer_id)->getImageSplit();
  if (!image) {
    ALGOTEST_LOG_ERROR("Texture PerformAction is unpossible with layer without ImageSplit");
    std::abort();
  }
  image->loadTextureFromUndoFileByIndex(m_texture_index, m_undo_file);
  reportProgress(from, to);
}

// Measures with the layer currently shown at m_layer_index. File 0, a missing array or an index
// out of range gives 0, and a file already in `counted` also gives 0.
long PhotoActionTextureChange::getSizeOnDisk(std::set<int>& counted) const {
  PhotoEditorLayerArray* layers = getPhotoEditorHost()->getLayerArray();
  if (m_undo_file == 0 || !layers || m_layer_index < 0 || m_layer_index >= layers->getNumLayers()) return 0;
  const ImageSplit* image = layers->getLayer(m_layer_index)->getImageSplit();
  if (!image || !counted.insert(m_undo_file).second) return 0;
  return tileBytes(*image);
}

// The checks run in order: layer and id, then image present, then texture index below
// tiles.x*tiles.y (4x3 tiles allow 0 to 11), then file readability. File 0 skips the read.
bool PhotoActionTextureChange::canPerformOn(PhotoEditorTool*, PhotoEditorLayerArray*& layers) const {
  if (!holdsLayer(layers, m_layer_index, m_layer_id)) return false;
  const ImageSplit* image = layers->getLayer(m_layer_index)->getImageSplit();
  if (!image) return false;
  const vect2<int> tiles = image->getNumTextures();
  if (m_texture_index < 0 || m_texture_index >= tiles.x * tiles.y) return false;
  // Read before the step changes any tile: a file lost or cut short half-way through a step
  // would leave the image matching neither side of it.
  return m_undo_file == 0 || undoFileIsReadable(m_undo_file, tileBytes(*image));
}

// Uses the id-taking constructor, so no live layer is consulted and the copy holds its own
// reference on the file.
PhotoAction* PhotoActionTextureChange::clone() const {
  return new PhotoActionTextureChange(m_layer_index, m_layer_id, m_texture_index, m_undo_file);
}
