// A copy of a tool queue's initial layers, drawn while the user compares the photo with the original.
#include "OpenGL/Tools/OriginalLayerView.h"

#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"

OriginalLayerView::OriginalLayerView() = default;

OriginalLayerView::~OriginalLayerView() = default;

void OriginalLayerView::show(const UndoRedoQueue& queue) {
  if (!m_layers) {
    PhotoEditorLayerArray* initial = queue.getInitialLayerArray();
    if (initial == nullptr) return;
    m_layers.reset(initial->cloneWithoutTextures());
  }
  m_layers->recreateGLResources();
}

void OriginalLayerView::releaseTextures() {
  if (m_layers) m_layers->releaseGLResources();
}

void OriginalLayerView::drop() { m_layers.reset(); }
