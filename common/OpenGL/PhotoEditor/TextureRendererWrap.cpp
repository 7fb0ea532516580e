// One deferred drawing of a tiled image, as a renderer object.
#include "OpenGL/PhotoEditor/TextureRendererWrap.h"

#include "OpenGL/PhotoEditor/TextureRenderer.h"

void TextureRendererWrap::render() {
  TextureRenderer::renderTextures(m_image, m_x0, m_y0, m_x1, m_y1, m_dst_x, m_dst_y, m_program, m_filter);
}
