// The selection's view of the process-wide photo editor.
#pragma once

#include "OpenGL/ToolsUtil/EditorViewMapping.h"

// Maps through the editor returned by getPhotoEditorHost() at each call, so that it follows the
// editor when a new one is made.
class EditorHostViewMapping : public EditorViewMapping {
 public:
  vect2<float> imageToScreen(const vect2<float>& point) override;
  vect2<float> screenToImage(int x, int y) override;
  // 0 while the editor has no display.
  int getDisplayWidth() override;
  int getDisplayHeight() override;
};
