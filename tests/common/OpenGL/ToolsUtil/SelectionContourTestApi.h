// Test access to the rows of a selection contour.
#pragma once

#include "OpenGL/ToolsUtil/SelectionContour.h"

class SelectionContourTestApi {
 public:
  // Row y (the first row is at y 0 in every test).
  static SelectionContour::Row& row(SelectionContour& contour, int y) { return contour.m_rows.at(static_cast<size_t>(y)); }
};
