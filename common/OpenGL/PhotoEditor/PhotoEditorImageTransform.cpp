// The layer transforms of a newly loaded image's orientation.
#include "OpenGL/PhotoEditor/PhotoEditorImageTransform.h"

#include <numbers>

namespace PhotoEditorImageTransform {

// Only the two quarter turns exchange width and height; mirrors and KNone keep the image's own
// sides.
bool swapsSides(Transform transform) { return transform == KRotatePlus90 || transform == KRotateMinus90; }

matr4 layerTransform(Transform transform, int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const matr4 toCentre = shiftMatrix(-w / 2, -h / 2, 0);
  switch (transform) {
    case KRotatePlus90:
    case KRotateMinus90: {
      const float angle = transform == KRotatePlus90 ? std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2;
      // The second shift uses the swapped sides, so the turned image lands on the height x width
      // canvas; e.g. a 400x300 image is shifted by (-200,-150), turned, and shifted by (150,200)
      // onto a 300x400 canvas.
      return toCentre * rotateZMatrix(angle) * shiftMatrix(h / 2, w / 2, 0);
    }
    case KMirrorHorizontally:
      return toCentre * scaleMatrix(-1, 1, 1) * shiftMatrix(w / 2, h / 2, 0);
    case KMirrorVertically:
      return toCentre * scaleMatrix(1, -1, 1) * shiftMatrix(w / 2, h / 2, 0);
    case KNone:
      break;
  }
  // KNone and any number outside the enum fall through to here.
  return identityMatrix();
}

}  // namespace PhotoEditorImageTransform
