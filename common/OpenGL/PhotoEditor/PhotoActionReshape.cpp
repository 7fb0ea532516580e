// The undo action that replaces the editor's whole layer array.
#include "OpenGL/PhotoEditor/PhotoActionReshape.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "Sessions/SessionStorage.h"
#include "Sessions/creator.h"

PhotoActionReshape::PhotoActionReshape() = default;

PhotoActionReshape::PhotoActionReshape(PhotoEditorLayerArray* target) : m_target(target) {}

PhotoActionReshape::~PhotoActionReshape() = default;

const std::string& PhotoActionReshape::staticTypeName() {
  static const std::string name = "ReshapeAction";
  return name;
}

// The same creator pattern applies: a state built while loading replaces the owned array, and an
// unchanged pointer leaves ownership as it was.
void PhotoActionReshape::serialize(SessionStorage* storage) {
  PhotoEditorLayerArray* target = m_target.get();
  creator<PhotoEditorLayerArray*> setTarget(target);
  storage->serializeCompound("target_layer_array", target, setTarget, false);
  if (target != m_target.get()) m_target.reset(target);
}

// The stored target is never put in the editor, only a texture-less clone of it. Textures are
// collected while the old array is still shown, so the clone can share the ones that are alive.
// After the swap, `layers` points at the old array, which is emptied and deleted. Missing textures
// are loaded last, for the new array.
void PhotoActionReshape::performAction(PhotoEditorTool*, double from, double to) {
  PhotoEditorHost* host = getPhotoEditorHost();
  PhotoEditorLayerArray* layers = m_target->cloneWithoutTextures();
  layers->collectExistingTextures();
  host->swapLayerArray(layers, true);
  // Now the array that was shown: its textures and undo files go with it.
  layers->clear();
  delete layers;
  host->getLayerArray()->loadMissingTextures(from, to);
}

// Counts one full RGBA tile for each distinct nonzero undo file. Example: 2x3 tiles of size 512
// with six uncounted files give 6*512*512*4 = 6291456 bytes, and a second call with the same set
// gives 0.
long PhotoActionReshape::getSizeOnDisk(std::set<int>& counted) const {
  if (!m_target) return 0;
  long bytes = 0;
  for (int i = 0; i < m_target->getNumLayers(); ++i) {
    const ImageSplit* image = m_target->getLayer(i)->getImageSplit();
    if (!image) continue;
    const vect2<int> tiles = image->getNumTextures();
    for (int t = 0; t < tiles.x * tiles.y; ++t) {
      const int undoFile = image->texture_presave_index[t];
      // insert(...).second is true only the first time a file is seen, so a file shared between
      // tiles or actions is counted once. A value of 0 is skipped.
      if (undoFile != 0 && counted.insert(undoFile).second)
        bytes += static_cast<long>(image->tex_size) * image->tex_size * 4;
    }
  }
  return bytes;
}

// `layers` becomes the target, so the later actions of the step are checked against the array this
// one will show.
bool PhotoActionReshape::canPerformOn(PhotoEditorTool*, PhotoEditorLayerArray*& layers) const {
  if (!m_target) return false;
  layers = m_target.get();
  return true;
}

// The copy gets its own texture-less array, and a null target stays null.
PhotoAction* PhotoActionReshape::clone() const {
  return new PhotoActionReshape(m_target ? m_target->cloneWithoutTextures() : nullptr);
}
