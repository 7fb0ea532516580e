// A view mapping for selection tests: screen = image x scale + shift, over a display of a given size.
#pragma once

#include "OpenGL/ToolsUtil/EditorViewMapping.h"

namespace mendora_test {

struct EditorViewMappingDouble : EditorViewMapping {
  float scale = 1;
  vect2<float> shift{0, 0};
  int displayWidth = 64;
  int displayHeight = 64;

  vect2<float> imageToScreen(const vect2<float>& p) override { return {p.x * scale + shift.x, p.y * scale + shift.y}; }
  vect2<float> screenToImage(int x, int y) override { return {(x - shift.x) / scale, (y - shift.y) / scale}; }
  int getDisplayWidth() override { return displayWidth; }
  int getDisplayHeight() override { return displayHeight; }
};

}  // namespace mendora_test
