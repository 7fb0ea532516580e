// Test-only reading of where a tool placed its magnifier.
#pragma once

#include "OpenGL/Tools/PhotoEditorToolCommon.h"

class PhotoEditorToolCommonTestApi {
 public:
  static float hintX(const PhotoEditorToolCommon& tool) { return tool.m_hint_x; }
  static float hintY(const PhotoEditorToolCommon& tool) { return tool.m_hint_y; }
  static int magnifierWidth(const PhotoEditorToolCommon& tool) { return tool.m_magnifier_width; }
  static int magnifierHeight(const PhotoEditorToolCommon& tool) { return tool.m_magnifier_height; }
};
