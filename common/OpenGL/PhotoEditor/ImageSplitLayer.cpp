// The image layer: a layer that holds one tiled image.
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"

#include "Sessions/SerializeSelector.h"
#include "algotest/algotest/algotest_log.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

// The image member starts empty. The factory functions below pass -1, which the header describes
// as asking the base class for a fresh id.
ImageSplitLayer::ImageSplitLayer(int id) : PhotoEditorLayer(id) {}

const std::string& ImageSplitLayer::staticTypeName() {
  static const std::string name = "ImageSplitLayer";
  return name;
}

void ImageSplitLayer::serialize(SessionStorage* storage) {
  serializeParent<PhotoEditorLayer>(storage, this);
  storage->serializeObject("image_split", m_image, false);
}

// The clone keeps this layer's id, so isGeometryChanged against it compares only tile geometry.
// fillLayer supplies the transform and a copy of the image without textures.
PhotoEditorLayer* ImageSplitLayer::cloneWithoutTextures() const {
  auto* clone = new ImageSplitLayer(m_layer_id);
  fillLayer(clone);
  return clone;
}

// A different id counts as a change whatever the sizes. `other` must return a non-null image
// split, because its result is dereferenced unchecked.
bool ImageSplitLayer::isGeometryChanged(const PhotoEditorLayer* other) {
  if (other->getLayerId() != m_layer_id) return true;
  return !m_image.isSameGeometry(*other->getImageSplit());
}

// Image layers keep no extra state, so there is never a state change to record, no state object to
// create (callers get null) and nothing to restore.
bool ImageSplitLayer::isLayerStateChanged(const PhotoEditorLayer*) { return false; }
CustomLayerState* ImageSplitLayer::createLayerState() { return nullptr; }
void ImageSplitLayer::setLayerState(CustomLayerState*) {}

// destroyAll frees textures and undo files together; releaseGLResources drops only the textures
// and leaves the undo files in place.
void ImageSplitLayer::destroyAll() { m_image.releaseTexturesAndUndoFiles(); }
void ImageSplitLayer::releaseGLResources() { m_image.destroyTextures(); }
void ImageSplitLayer::recreateGLResources() { m_image.recreateGLResources(); }
void ImageSplitLayer::collectExistingTextures() { m_image.collectExistingTextures(); }
void ImageSplitLayer::loadMissingTextures(double from, double to) { m_image.loadMissingTextures(from, to); }
int ImageSplitLayer::getNumMissingTextures() const { return m_image.getNumMissingTextures(); }
// Width and height are the image's own pixel size, not its transformed extent on the canvas.
int ImageSplitLayer::getWidth() { return m_image.image_width; }
int ImageSplitLayer::getHeight() { return m_image.image_height; }

// Any call logs the error and aborts the process.
void ImageSplitLayer::changeCanvasScale(float, float) {
  algotest::logError(__FILE__, __LINE__, "changeCanvasScale", "ImageSplitLayer::changeCanvasScale is not implemented");
  std::abort();
}

void ImageSplitLayer::fillLayer(ImageSplitLayer* target) const {
  target->setTransform(getTransform());
  target->m_image.copyWithoutTextures(m_image);
}

// Maps the image's four corners through m_layer_to_image and takes the min and max of x and y.
// Example: a 100x50 image under a transform that only translates by (10.7, 20.2) gives corners
// (10.7, 20.2) to (110.7, 70.2). These truncate to x0=10, y0=20, x1=110, y1=70, so the result is a
// 100x50 split whose top-left is (10, 20).
ImageSplit* ImageSplitLayer::createImsplitForLayer(int* left, int* top) {
  const float width = static_cast<float>(getWidth()), height = static_cast<float>(getHeight());
  const vect3<float> corners[] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
  // Seeding with the first corner instead of infinities keeps the box tight; the loop then visits
  // that corner again, which changes nothing.
  const vect3<float> origin = corners[0] * m_layer_to_image;
  float minX = origin.x, maxX = origin.x, minY = origin.y, maxY = origin.y;
  for (const vect3<float>& corner : corners) {
    const vect3<float> canvas = corner * m_layer_to_image;
    minX = std::min(minX, canvas.x);
    maxX = std::max(maxX, canvas.x);
    minY = std::min(minY, canvas.y);
    maxY = std::max(maxY, canvas.y);
  }
  // static_cast truncates toward zero, so a negative coordinate such as -0.5 becomes 0 rather than
  // -1.
  const int x0 = static_cast<int>(minX), y0 = static_cast<int>(minY);
  const int x1 = static_cast<int>(maxX), y1 = static_cast<int>(maxY);
  if (left) *left = x0;
  if (top) *top = y0;
  // The tile size 512 is passed as is, and the caller owns the returned split.
  return new ImageSplit(x1 - x0, y1 - y0, 512);
}

// `source` is not changed; the new layer's image registers the same textures and undo files.
ImageSplitLayer* ImageSplitLayer::createImageLayerFromTextures(ImageSplit* source) {
  auto* layer = new ImageSplitLayer(-1);
  layer->m_image.copyAndRegisterTextures(*source);
  return layer;
}

// The unique_ptr frees the layer if takeOverTextures throws on a full disk.
std::unique_ptr<ImageSplitLayer> ImageSplitLayer::createImageLayerTakingOver(ImageSplit& source) {
  std::unique_ptr<ImageSplitLayer> layer(new ImageSplitLayer(-1));
  layer->m_image.takeOverTextures(source);
  return layer;
}
