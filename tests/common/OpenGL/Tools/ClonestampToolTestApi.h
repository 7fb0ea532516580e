// Test access to the clone stamp's private steps and GL objects.
#pragma once

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/Tools/ClonestampPhotoEditorTool.h"

class ClonestampToolTestApi {
 public:
  static void renderAndDestroyLayer(ClonestampPhotoEditorTool& tool) { tool.renderAndDestroyLayer(); }
  static ImageSplit& cloneLayer(ClonestampPhotoEditorTool& tool) { return tool.m_clone_layer; }
  static ImageSplit& revertLayer(ClonestampPhotoEditorTool& tool) { return tool.m_revert_layer; }
  static PhotoEditorLayerArray* originalLayers(ClonestampPhotoEditorTool& tool) { return tool.m_original_view.layers(); }
  static int modeTextureSide(ClonestampPhotoEditorTool& tool) { return tool.m_mode_texture_side; }
  // Swaps the source mode texture for a name without storage, which no framebuffer can draw
  // into, as a driver that refuses the attachment would leave it.
  static void breakModeTexture(ClonestampPhotoEditorTool& tool) {
    MyGL::deleteTextures(1, &tool.m_mode_textures[0]);
    MyGL::genTextures(1, &tool.m_mode_textures[0]);
  }
  static const AditionalStatParamMap& statParams(ClonestampPhotoEditorTool& tool) { return tool.m_stat_params; }
  static void setMirror(ClonestampPhotoEditorTool& tool, int mode) { tool.doToolAction(27, mode, 0); }
};
