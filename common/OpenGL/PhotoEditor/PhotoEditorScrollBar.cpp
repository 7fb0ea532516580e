// The scroll-bar factory: no scroll bars.
#include "OpenGL/PhotoEditor/PhotoEditorScrollBar.h"

std::unique_ptr<PhotoEditorScrollBar> PhotoEditorScrollBar::createScrollBar(PhotoEditorHost* /*host*/) {
  return nullptr;
}
