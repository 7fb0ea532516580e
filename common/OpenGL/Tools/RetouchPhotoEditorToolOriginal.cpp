// The removal tool's view of the original: the photo before its unapplied changes, and when its textures may go.
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"

void RetouchPhotoEditorTool::onOriginalImageSwitched(bool shown, bool second) {
  PhotoEditorToolCommon::onOriginalImageSwitched(shown, second);
  if (shown && second) m_original_layers.show(m_undo_queue);
}

void RetouchPhotoEditorTool::drawOriginal() {
  if (!m_original_switch_second) {
    PhotoEditorToolCommon::drawOriginal();
    return;
  }
  if (m_original_layers.layers() != nullptr) drawLayers(m_original_layers.layers());
}

void RetouchPhotoEditorTool::releaseTempResources() {
  if (!m_original_shown && !m_original_switch_second) m_original_layers.releaseTextures();
}
