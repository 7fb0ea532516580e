// What the selection drawing asks of the editor's view: image and screen points, the display size.
#pragma once

#include "algotest/mathutils/vect.h"

// The selection and its contour drawer draw in image coordinates but size their bands and pick
// the visible rows in screen pixels; they reach the editor's view through this mapping.
class EditorViewMapping {
 public:
  virtual ~EditorViewMapping() = default;

  virtual vect2<float> imageToScreen(const vect2<float>& point) = 0;
  virtual vect2<float> screenToImage(int x, int y) = 0;
  // The display in pixels.
  virtual int getDisplayWidth() = 0;
  virtual int getDisplayHeight() = 0;
};
