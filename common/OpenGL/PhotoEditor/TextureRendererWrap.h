// One deferred drawing of a tiled image, as a renderer object.
#pragma once

#include "OpenGL/ToolsUtil/Renderer.h"

class ImageSplit;

// Stores the arguments of TextureRenderer::renderTextures and draws with them when run; the
// histogram creator runs it to draw a tiled image into its own framebuffer. The image is not owned.
class TextureRendererWrap : public Renderer {
 public:
  TextureRendererWrap(ImageSplit* image, int x0, int y0, int x1, int y1, int dstX, int dstY, int program, int filter)
      : m_image(image), m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1), m_dst_x(dstX), m_dst_y(dstY), m_program(program),
        m_filter(filter) {}
  void render() override;

 private:
  ImageSplit* m_image;
  int m_x0, m_y0, m_x1, m_y1;
  int m_dst_x, m_dst_y;
  int m_program;
  int m_filter;
};
