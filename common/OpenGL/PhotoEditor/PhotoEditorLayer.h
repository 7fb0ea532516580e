// A layer of the editor's picture: its transform onto the canvas and its id.
#pragma once

#include "Sessions/SessionObject.h"
#include "algotest/mathutils/matr4.h"
#include "algotest/mathutils/vect.h"

class CustomLayerState;
class ImageSplit;

// One layer of the stack the editor draws. Two matrices place it on the canvas: layer-to-image
// maps the layer's own pixels to canvas coordinates and image-to-layer is always its inverse.
// Points are row vectors multiplied from the left, so "first A, then B" is A · B. The id is
// unique within the editor. The kinds of layer supply the pixels and their housekeeping.
// Not thread-safe: layers live on the thread that holds the GL context and the GL lock.
class PhotoEditorLayer : public SessionObject {
 public:
  // Identity matrices; a negative id draws the next id from the editor's sequence.
  explicit PhotoEditorLayer(int id);
  virtual ~PhotoEditorLayer() = default;
  PhotoEditorLayer(const PhotoEditorLayer&) = delete;
  PhotoEditorLayer& operator=(const PhotoEditorLayer&) = delete;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // The id and both matrices; a layer kind stores this part under "parent".
  void serialize(SessionStorage* storage) override;

  // Saves the view matrix and prepends the layer's transform, so that drawing in layer pixels
  // lands on the canvas; the caller pops the matrix.
  virtual void pushLayerTransformation();
  // Layer point -> canvas point through the layer-to-image transform, without perspective division.
  virtual vect2<float> layerToImage(vect2<float> point);
  // Leaves the layer unchanged when the matrix cannot be inverted (singular or nearly so).
  virtual void setTransform(const matr4& layerToImage);
  // Rotates (degrees) and scales the layer about `pivot` in canvas coordinates, then moves it by `shift`.
  virtual void moveLayer(vect2<float> pivot, vect2<float> shift, float angle, float scale);
  virtual void moveLayer(vect2<float> pivot, vect2<float> shift, float angle, vect2<float> scale);
  virtual PhotoEditorLayer* cloneWithoutTextures() const = 0;
  // Whether `other` is a different layer or holds an image of a different geometry.
  virtual bool isGeometryChanged(const PhotoEditorLayer* other) = 0;
  // Extra state of a layer kind beyond pixels and transform, compared and restored by undo records.
  virtual bool isLayerStateChanged(const PhotoEditorLayer* other) = 0;
  virtual CustomLayerState* createLayerState() = 0;
  virtual void setLayerState(CustomLayerState* state) = 0;
  // The layer's tiled image, null for a layer kind without one.
  virtual ImageSplit* getImageSplit() { return nullptr; }
  virtual const ImageSplit* getImageSplit() const { return nullptr; }
  // Releases every texture and undo-file reference.
  virtual void destroyAll() = 0;
  // Drops textures, keeps undo files.
  virtual void releaseGLResources() = 0;
  virtual void recreateGLResources() = 0;
  virtual void collectExistingTextures() = 0;
  virtual void loadMissingTextures(double from, double to) = 0;
  virtual int getNumMissingTextures() const = 0;
  // The layer's size in its own pixels.
  virtual int getWidth() = 0;
  virtual int getHeight() = 0;
  // The canvas grows by left and top before the layer (and by right and bottom after it, which
  // does not move it): the layer moves with the old canvas origin.
  virtual void changeCanvasSize(int left, int top, int right, int bottom);
  virtual void changeCanvasScale(float scaleX, float scaleY) = 0;

  vect2<float> imageToLayer(vect2<float> point);
  const matr4& getTransform() const { return m_layer_to_image; }
  int getLayerId() const { return m_layer_id; }

  // A new image layer sharing the textures and undo files of `source`.
  static PhotoEditorLayer* createImageLayerFromTextures(ImageSplit* source);

 protected:
  matr4 m_image_to_layer;
  matr4 m_layer_to_image;
  int m_layer_id;
};
