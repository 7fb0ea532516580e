// Test access to the contours and the edge texture of a contour drawer.
#pragma once

#include "OpenGL/ToolsUtil/ContourDrawer.h"

class ContourDrawerTestApi {
 public:
  static const ContourDrawer::ContourSet& contours(const ContourDrawer& drawer) { return *drawer.m_contours; }
  static const std::vector<std::vector<float>>& lineCopies(const ContourDrawer& drawer) { return drawer.m_line_copies; }
  static unsigned texture(const ContourDrawer& drawer) { return drawer.m_texture; }
  // The band is as wide as the texture is high; geometry tests set it without loading a texture.
  static void setTextureHeight(ContourDrawer& drawer, int height) { drawer.m_texture_height = height; }
};
