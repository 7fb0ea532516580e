// How a newly loaded image is turned onto the canvas: none, a quarter turn either way, or a mirror.
#pragma once

#include "algotest/mathutils/matr4.h"

namespace PhotoEditorImageTransform {

// The screens pass the turn their image source reported; unknown numbers act as KNone.
enum Transform : int {
  KNone = 0,
  KRotatePlus90 = 1,
  KRotateMinus90 = 2,
  KMirrorHorizontally = 3,
  KMirrorVertically = 4,
};

// Whether the canvas of a transformed width x height image is height x width.
bool swapsSides(Transform transform);
// The layer-to-canvas transform of a width x height image: about the image centre, then onto a
// canvas whose origin is its corner.
matr4 layerTransform(Transform transform, int width, int height);

}  // namespace PhotoEditorImageTransform
