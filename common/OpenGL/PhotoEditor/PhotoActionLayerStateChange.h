// The undo action that restores a layer's extra state.
#pragma once

#include "OpenGL/PhotoEditor/PhotoAction.h"

#include <memory>

class CustomLayerState;

// Puts back the extra state of a layer kind (none for image layers, whose records carry no state).
class PhotoActionLayerStateChange : public PhotoAction {
 public:
  PhotoActionLayerStateChange();
  // Takes ownership of the state, which may be null.
  PhotoActionLayerStateChange(int layerIndex, int layerId, CustomLayerState* state);
  ~PhotoActionLayerStateChange() override;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  void performAction(PhotoEditorTool* tool, double from, double to) override;
  long getSizeOnDisk(std::set<int>& counted) const override;
  bool canPerformOn(PhotoEditorTool* tool, PhotoEditorLayerArray*& layers) const override;
  // The copy holds a clone of the state.
  PhotoAction* clone() const override;

 private:
  int m_layer_index = 0;
  int m_layer_id = 0;
  std::unique_ptr<CustomLayerState> m_layer_state;
};
