// Test-only access to the editor's id sequences, tools, draw buffer and view transform.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"

// Static accessors that let tests read an editor's layer-id sequence, active and overlay tools,
// draw buffer and view transform, and set the sequence, by reaching PhotoEditorImpl's private
// members on the instance passed in and keeping no state of their own.
class PhotoEditorImplTestApi {
 public:
  static int layerIdSequence(const PhotoEditorImpl& editor) { return editor.m_layer_id_sequence; }
  static void setLayerIdSequence(PhotoEditorImpl& editor, int value) { editor.m_layer_id_sequence = value; }
  static PhotoEditorTool* activeTool(const PhotoEditorImpl& editor) { return editor.m_active_tool; }
  static PhotoEditorTool* overlayTool(const PhotoEditorImpl& editor) { return editor.m_overlay_tool; }
  static const PhotoEditorDrawBuffer& drawBuffer(const PhotoEditorImpl& editor) { return editor.m_draw_buffer; }
  static const PhotoEditorViewTransform& viewTransform(const PhotoEditorImpl& editor) { return editor.m_view; }
};
