// The layer array of the editor: owned layers in a list with the canvas geometry.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"

#include <memory>
#include <vector>

// Layers are used on the thread that holds the GL context and the GL lock; no lock of its own.
class PhotoEditorLayerArrayImpl : public PhotoEditorLayerArray {
 public:
  static constexpr int KDefaultDpi = 72;

  PhotoEditorLayerArrayImpl() = default;
  ~PhotoEditorLayerArrayImpl() override;
  PhotoEditorLayerArrayImpl(const PhotoEditorLayerArrayImpl&) = delete;
  PhotoEditorLayerArrayImpl& operator=(const PhotoEditorLayerArrayImpl&) = delete;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // The current layer and canvas, then the layers by their own type names; reading appends them
  // and brings a stored current layer outside the list back into it.
  void serialize(SessionStorage* storage) override;

  void clear() override;
  void recreateGLResources() override;
  void collectExistingTextures() override;
  void loadMissingTextures(double from, double to) override;
  void releaseGLResources() override;
  int getNumLayers() override;
  PhotoEditorLayer* getLayer(int index) override;
  PhotoEditorLayer* getCurrentLayer() override;
  int getCurrentLayerIndex() override;
  void setCurrentLayer(int index) override;
  void insertLayer(PhotoEditorLayer* layer, int index) override;
  void changeLayerOrder(int from, int to) override;
  PhotoEditorLayer* removeLayer(int index) override;
  int findLayer(int layerId) override;
  PhotoEditorLayerArray* cloneWithoutTextures() override;
  int getCanvasWidth() override;
  int getCanvasHeight() override;
  int getCanvasDpi() override;
  void setCanvasDpi(int dpi) override;
  void changeCanvasSize(int left, int top, int right, int bottom) override;
  void changeCanvasScale(float scaleX, float scaleY) override;
  void setCanvasSize(int width, int height) override;

 private:
  void checkIndexException(int index) const;
  // The last layer when the index lies past the end, 0 for an empty array.
  void keepCurrentLayerInRange();

  std::vector<std::unique_ptr<PhotoEditorLayer>> m_layers;
  int m_current_layer = 0;
  int m_canvas_width = 0;
  int m_canvas_height = 0;
  int m_canvas_dpi = KDefaultDpi;
};
