// The selection's view mapping forwarded to the process-wide photo editor.
#include "OpenGL/ToolsUtil/EditorHostViewMapping.h"

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"

vect2<float> EditorHostViewMapping::imageToScreen(const vect2<float>& point) {
  // Both directions delegate unchanged to the current editor; no coordinate is adjusted here.
  return getPhotoEditorHost()->imageToScreen(point);
}

vect2<float> EditorHostViewMapping::screenToImage(int x, int y) { return getPhotoEditorHost()->screenToImage(x, y); }

int EditorHostViewMapping::getDisplayWidth() {
  // The display pointer is fetched on each call and checked, since the editor may have none.
  const GLDisplay* display = getPhotoEditorHost()->getDisplay();
  return display ? display->getWidth() : 0;
}

int EditorHostViewMapping::getDisplayHeight() {
  const GLDisplay* display = getPhotoEditorHost()->getDisplay();
  return display ? display->getHeight() : 0;
}
