// Zhang-Suen thinning of a trimap's foreground.
#pragma once

#include "algotest/algorithms/selection/GCMask.h"

namespace image_algorithm {

// Thins the foreground (labels 1 and 3) of a trimap to a one-pixel-wide skeleton; the segmentation
// keeps the skeleton as sure foreground. Neighbours beyond the mask's edge count as background,
// so the skeleton stays inside the mask.
class ZhangZuenAlgorithm {
 public:
  // a and b hold the same content on entry; afterwards b holds the skeleton and a is scratch.
  static void DoTransformImpl(GCMask* a, GCMask* b);
  // One sub-step each: decide every pixel from `from` alone, write every pixel of `to` (a removed
  // pixel becomes value) and answer whether any pixel was removed.
  static bool Iteration1(const GCMask* from, GCMask* to, int value);
  static bool Iteration2(const GCMask* from, GCMask* to, int value);
};

}  // namespace image_algorithm
