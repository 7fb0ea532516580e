// Test-only reading of where a tool placed its magnifier, and the choice of keeping a result pending.
#pragma once

#include "OpenGL/Tools/PhotoEditorToolCommon.h"

class PhotoEditorToolCommonTestApi {
 public:
  static float hintX(const PhotoEditorToolCommon& tool) { return tool.m_hint_x; }
  static float hintY(const PhotoEditorToolCommon& tool) { return tool.m_hint_y; }
  static int magnifierWidth(const PhotoEditorToolCommon& tool) { return tool.m_magnifier_width; }
  static int magnifierHeight(const PhotoEditorToolCommon& tool) { return tool.m_magnifier_height; }
  // Off: a tool's result waits for apply instead of entering the history at once.
  static void setSecureTileUndoFiles(PhotoEditorToolCommon& tool, bool on) { tool.m_secure_tile_undo_files = on; }
};
