// The undo action that sets one layer's transform.
#include "OpenGL/PhotoEditor/PhotoActionTransformChange.h"

#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "Sessions/SerializeValue.h"

PhotoActionTransformChange::PhotoActionTransformChange() : m_transform(identityMatrix()) {}

PhotoActionTransformChange::PhotoActionTransformChange(int layerIndex, int layerId, const matr4& transform)
    : m_layer_index(layerIndex), m_layer_id(layerId), m_transform(transform) {}

const std::string& PhotoActionTransformChange::staticTypeName() {
  static const std::string name = "TransformChangeAction";
  return name;
}

void PhotoActionTransformChange::serialize(SessionStorage* storage) {
  serializeValue(storage, "layer_index", m_layer_index);
  serializeValue(storage, "layer_id", m_layer_id);
  // The matrix is stored as the raw bytes of a matr4, so its memory layout must stay fixed for
  // saved sessions to read back.
  storage->serializeBinary("transform", static_cast<void*>(&m_transform), sizeof(matr4));
}

void PhotoActionTransformChange::performAction(PhotoEditorTool*, double from, double to) {
  // canPerformOn checks the same index and id pair through holdsLayer, so it is meant to be asked
  // first.
  getCheckedLayer(m_layer_index, m_layer_id)->setTransform(m_transform);
  reportProgress(from, to);
}

// The transform is stored inline in the session, with no undo file, so it adds nothing to the
// counted set.
long PhotoActionTransformChange::getSizeOnDisk(std::set<int>&) const { return 0; }

bool PhotoActionTransformChange::canPerformOn(PhotoEditorTool*, PhotoEditorLayerArray*& layers) const {
  return holdsLayer(layers, m_layer_index, m_layer_id);
}

PhotoAction* PhotoActionTransformChange::clone() const {
  // A clone copies only the three values, so it is fully independent of this action.
  return new PhotoActionTransformChange(m_layer_index, m_layer_id, m_transform);
}
