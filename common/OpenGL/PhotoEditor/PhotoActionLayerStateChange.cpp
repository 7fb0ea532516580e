// The undo action that restores a layer's extra state.
#include "OpenGL/PhotoEditor/PhotoActionLayerStateChange.h"

#include "OpenGL/PhotoEditor/CustomLayerState.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "Sessions/SerializeValue.h"

// The unique_ptr takes ownership and deletes the state together with the action.
PhotoActionLayerStateChange::PhotoActionLayerStateChange(int layerIndex, int layerId, CustomLayerState* state)
    : m_layer_index(layerIndex), m_layer_id(layerId), m_layer_state(state) {}

PhotoActionLayerStateChange::PhotoActionLayerStateChange() = default;

PhotoActionLayerStateChange::~PhotoActionLayerStateChange() = default;

const std::string& PhotoActionLayerStateChange::staticTypeName() {
  static const std::string name = "LayerStateChangeAction";
  return name;
}

// The creator lets serializeCompound build a new state object when loading. If the pointer
// changed, reset deletes the old state and adopts the new one; if it did not, nothing happens, so
// the state never gets two owners.
void PhotoActionLayerStateChange::serialize(SessionStorage* storage) {
  serializeValue(storage, "layer_index", m_layer_index);
  serializeValue(storage, "layer_id", m_layer_id);
  CustomLayerState* state = m_layer_state.get();
  creator<CustomLayerState*> setState(state);
  storage->serializeCompound("layer_state", state, setState, false);
  if (state != m_layer_state.get()) m_layer_state.reset(state);
}

// The action keeps ownership and only lends the pointer, so it can be performed again. A null
// state is passed on as is. getCheckedLayer aborts if the layer's id changed.
void PhotoActionLayerStateChange::performAction(PhotoEditorTool*, double from, double to) {
  getCheckedLayer(m_layer_index, m_layer_id)->setLayerState(m_layer_state.get());
  reportProgress(from, to);
}

long PhotoActionLayerStateChange::getSizeOnDisk(std::set<int>&) const { return 0; }

// Only the layer's index and id are checked, not whether the state fits that layer.
bool PhotoActionLayerStateChange::canPerformOn(PhotoEditorTool*, PhotoEditorLayerArray*& layers) const {
  return holdsLayer(layers, m_layer_index, m_layer_id);
}

// The copy is deep, so two actions never share or double-delete one state object; a null state
// stays null.
PhotoAction* PhotoActionLayerStateChange::clone() const {
  return new PhotoActionLayerStateChange(m_layer_index, m_layer_id,
                                         m_layer_state ? m_layer_state->clone() : nullptr);
}
