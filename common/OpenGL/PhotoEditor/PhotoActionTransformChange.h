// The undo action that sets one layer's transform.
#pragma once

#include "OpenGL/PhotoEditor/PhotoAction.h"
#include "algotest/mathutils/matr4.h"

// Puts back the layer-to-image transform a layer had before or after an edit.
class PhotoActionTransformChange : public PhotoAction {
 public:
  // Layer index and id 0, identity transform: what a session is read into.
  PhotoActionTransformChange();
  PhotoActionTransformChange(int layerIndex, int layerId, const matr4& transform);

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  void performAction(PhotoEditorTool* tool, double from, double to) override;
  long getSizeOnDisk(std::set<int>& counted) const override;
  bool canPerformOn(PhotoEditorTool* tool, PhotoEditorLayerArray*& layers) const override;
  PhotoAction* clone() const override;

  int getLayerIndex() const { return m_layer_index; }
  int getLayerId() const { return m_layer_id; }
  const matr4& getTransform() const { return m_transform; }

 private:
  int m_layer_index = 0;
  int m_layer_id = 0;
  matr4 m_transform;
};
