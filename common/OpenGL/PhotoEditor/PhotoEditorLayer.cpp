// A layer of the editor's picture: its transform onto the canvas and its id.
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "Sessions/SerializeValue.h"

namespace {

constexpr double KDegreesToRadians = 0.017453292519943295;

// The point becomes the row vector (x, y, 0, 1) times the matrix; x and y are kept without
// dividing by w.
vect2<float> transformPoint(vect2<float> point, const matr4& matrix) {
  const vect4<float> result = vect4<float>{point.x, point.y, 0, 1} * matrix;
  return {result.x, result.y};
}

}  // namespace

PhotoEditorLayer::PhotoEditorLayer(int id)
    : m_image_to_layer(identityMatrix()),
      m_layer_to_image(identityMatrix()),
      m_layer_id(id < 0 ? getPhotoEditorHost()->getNewLayerId() : id) {}

vect2<float> PhotoEditorLayer::imageToLayer(vect2<float> point) { return transformPoint(point, m_image_to_layer); }

vect2<float> PhotoEditorLayer::layerToImage(vect2<float> point) { return transformPoint(point, m_layer_to_image); }

void PhotoEditorLayer::pushLayerTransformation() {
  MyGL::pushMatrix();
  MyGL::transform(GL_MODELVIEW, m_layer_to_image);
}

void PhotoEditorLayer::setTransform(const matr4& layerToImage) {
  bool singular = false;
  // The inverse is computed before either member changes, so both matrices change together or not
  // at all, and image-to-layer stays the inverse.
  const matr4 inverse = invert(layerToImage, &singular);
  if (singular) return;
  m_layer_to_image = layerToImage;
  m_image_to_layer = inverse;
}

void PhotoEditorLayer::moveLayer(vect2<float> pivot, vect2<float> shift, float angle, float scale) {
  moveLayer(pivot, shift, angle, vect2<float>{scale, scale});
}

void PhotoEditorLayer::moveLayer(vect2<float> pivot, vect2<float> shift, float angle, vect2<float> scale) {
  // Read left to right: the current transform, then the pivot moves to the origin, rotate, scale,
  // move back, shift. For example, pivot (10,10), angle 0, scale 2 and shift (5,0) take (20,10) to
  // (10,0), (20,0), (30,10) and then (35,10).
  const matr4 moved = m_layer_to_image * shiftMatrix(-pivot.x, -pivot.y, 0) *
                      rotateZMatrix(static_cast<float>(angle * KDegreesToRadians)) *
                      scaleMatrix(scale.x, scale.y, 1) * shiftMatrix(pivot.x, pivot.y, 0) *
                      shiftMatrix(shift.x, shift.y, 0);
  setTransform(moved);
}

void PhotoEditorLayer::changeCanvasSize(int left, int top, int, int) {
  // E.g. left 20, top 0: a layer pixel that landed at canvas (5,5) now lands at (25,5). A pure
  // shift keeps the matrix invertible, so no singularity check is made.
  m_layer_to_image = m_layer_to_image * shiftMatrix(static_cast<float>(left), static_cast<float>(top), 0);
  m_image_to_layer = invert(m_layer_to_image, nullptr);
}

PhotoEditorLayer* PhotoEditorLayer::createImageLayerFromTextures(ImageSplit* source) {
  return ImageSplitLayer::createImageLayerFromTextures(source);
}

const std::string& PhotoEditorLayer::staticTypeName() {
  static const std::string name = "PhotoEditorLayer";
  return name;
}

void PhotoEditorLayer::serialize(SessionStorage* storage) {
  serializeValue(storage, "layer_id", m_layer_id);
  // Sixteen floats row by row, in the host's byte order.
  storage->serializeBinary("image_to_layer_matrix", static_cast<void*>(&m_image_to_layer), sizeof(matr4));
  storage->serializeBinary("layer_to_image_matrix", static_cast<void*>(&m_layer_to_image), sizeof(matr4));
}
