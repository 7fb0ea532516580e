// Test access to the drawn forms and the stored rows of an editor selection.
#pragma once

#include "OpenGL/ToolsUtil/PhotoEditorSelectionImpl.h"

class PhotoEditorSelectionTestApi {
 public:
  static std::vector<float>& fill(PhotoEditorSelectionImpl& selection) { return selection.m_fill; }
  static ContourDrawer& drawer(PhotoEditorSelectionImpl& selection) { return selection.m_contour_drawer; }
  static const SelectionContour& contour(PhotoEditorSelectionImpl& selection) { return selection.m_selection_contour; }
  static const std::vector<float>& triangles(PhotoEditorSelectionImpl& selection) {
    return selection.m_triangles.vertices;
  }
  static const std::vector<int>& triangleCounts(PhotoEditorSelectionImpl& selection) {
    return selection.m_triangles.counts;
  }
};
