// The ordered stack of layers with the current layer and the canvas size and resolution.
#pragma once

#include "Sessions/SessionObject.h"

class PhotoEditorLayer;

// The editor's picture: layers in drawing order (index 0 first), which one is current, and the
// canvas they are placed on. The array owns its layers.
class PhotoEditorLayerArray : public SessionObject {
 public:
  // Destroys every layer's references and the layers; canvas 0 x 0, dpi 72.
  virtual void clear() = 0;
  virtual void recreateGLResources() = 0;
  virtual void collectExistingTextures() = 0;
  // Divides the progress range among the layers in proportion to their missing textures.
  virtual void loadMissingTextures(double from, double to) = 0;
  virtual void releaseGLResources() = 0;
  virtual int getNumLayers() = 0;
  // A bad index is a programming error that stops the process.
  virtual PhotoEditorLayer* getLayer(int index) = 0;
  // Null when there are no layers.
  virtual PhotoEditorLayer* getCurrentLayer() = 0;
  virtual int getCurrentLayerIndex() = 0;
  virtual void setCurrentLayer(int index) = 0;
  // Inserts before position index (0 ... count) and takes ownership; the current layer stays.
  virtual void insertLayer(PhotoEditorLayer* layer, int index) = 0;
  virtual void changeLayerOrder(int from, int to) = 0;
  // Hands the layer back to the caller, who owns it; index must lie within the list.
  virtual PhotoEditorLayer* removeLayer(int index) = 0;
  // The index of the first layer with that id, or -1.
  virtual int findLayer(int layerId) = 0;
  virtual PhotoEditorLayerArray* cloneWithoutTextures() = 0;
  virtual int getCanvasWidth() = 0;
  virtual int getCanvasHeight() = 0;
  virtual int getCanvasDpi() = 0;
  virtual void setCanvasDpi(int dpi) = 0;
  // Grows the canvas by left and top before the layers and by right and bottom after them.
  virtual void changeCanvasSize(int left, int top, int right, int bottom) = 0;
  virtual void changeCanvasScale(float scaleX, float scaleY) = 0;
  virtual void setCanvasSize(int width, int height) = 0;

  // A new empty array: no layers, current layer 0, canvas 0 x 0, dpi 72.
  static PhotoEditorLayerArray* createLayerArray();
};
