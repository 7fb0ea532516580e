// The image layer: a layer that holds one tiled image.
#pragma once

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"

#include <memory>

// The only kind of layer of the editor. Its pixels are a tiled image held by value; the layer's
// texture and undo-file housekeeping goes straight to it. It keeps no extra layer state.
class ImageSplitLayer : public PhotoEditorLayer {
 public:
  // A negative id draws a new one from the editor's sequence; the tiled image starts empty.
  explicit ImageSplitLayer(int id);

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // The layer part under "parent", then the tiled image under "image_split".
  void serialize(SessionStorage* storage) override;

  // Same id and transform, an empty tiled image of the same geometry sharing the undo files.
  PhotoEditorLayer* cloneWithoutTextures() const override;
  // `other` must be an image layer.
  bool isGeometryChanged(const PhotoEditorLayer* other) override;
  bool isLayerStateChanged(const PhotoEditorLayer* other) override;
  CustomLayerState* createLayerState() override;
  void setLayerState(CustomLayerState* state) override;
  ImageSplit* getImageSplit() override { return &m_image; }
  const ImageSplit* getImageSplit() const override { return &m_image; }
  void destroyAll() override;
  void releaseGLResources() override;
  void recreateGLResources() override;
  void collectExistingTextures() override;
  void loadMissingTextures(double from, double to) override;
  int getNumMissingTextures() const override;
  int getWidth() override;
  int getHeight() override;
  // Not supported by image layers: a programming error that stops the process.
  void changeCanvasScale(float scaleX, float scaleY) override;

  // Gives `target` this layer's transform and a copy of its tiled image without textures.
  virtual void fillLayer(ImageSplitLayer* target) const;
  // An empty tiled image over the layer's bounding box on the canvas (corners truncated toward
  // zero); `left` and `top`, when given, receive the box's top-left corner. The caller owns it.
  virtual ImageSplit* createImsplitForLayer(int* left, int* top);

  // A layer with a new id whose tiled image shares the textures and undo files of `source`.
  static ImageSplitLayer* createImageLayerFromTextures(ImageSplit* source);
  // A layer with a new id that takes over the references `source` holds (see
  // ImageSplit::takeOverTextures); null never, PEDiskSpaceError when a missing undo file cannot be stored.
  static std::unique_ptr<ImageSplitLayer> createImageLayerTakingOver(ImageSplit& source);

 private:
  ImageSplit m_image;
};
