// Merging a tile layer drawn by a tool into the photo's tiles.
#include "OpenGL/Tools/TileLayerComposition.h"

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"

#include <algorithm>

void compositeTileLayer(PhotoEditorHost& host, ImageSplit& layer, ImageSplit& image) {
  // Using the smaller tile count means a layer and image with different grids never index past
  // either array.
  const int tiles = std::min(layer.num_w * layer.num_h, image.num_w * image.num_h);
  for (int index = 0; index < tiles; ++index) {
    // Layer tiles without a texture leave the image tile unchanged.
    if (layer.m_texture_arr[index] == 0) continue;
    image.prepareTextureForChanges(index, false);
    host.selectTextureFramebuffer(image.m_texture_arr[index], image.tex_size, false);
    MyGL::bindTexture(GL_TEXTURE_2D, layer.m_texture_arr[index]);
    // Nearest filtering copies texels one to one, which holds because both splits share the same
    // tile size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With alpha writes switched off, the layer's alpha only weights the blend and the image keeps
    // its own alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    const float side = static_cast<float>(image.tex_size);
    MyGL::displayRectX(0, 0, side, side, 0, 0, 0, 1, 1, KSingleTextureProgram, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    // The draw is flushed before the layer's texture is released.
    glFlush();
    MyGL::bindTexture(GL_TEXTURE_2D, 0);
    layer.releaseTexture(index);
    MyGL::color4ub(255, 255, 255, 255);
  }
  // The default framebuffer is selected even when no tile was drawn.
  host.selectDefaultFramebuffer();
}
