// Drawing a tiled image, or a part of it, scaled into the current render target or a new texture.
#pragma once

#include "algotest/algotest/ImageRect.h"
#include "algotest/algotest/ImageSplitInterface.h"
#include "algotest/algotest/MyGLTextures.h"

#include <GLES2/gl2.h>

#include <cstdint>

namespace algotest {

// A downscaled copy of an image: the picture fills the top-left scaledWidth x scaledHeight
// pixels of a power-of-two texture. The caller owns the texture.
struct ScaledTexture {
  GLuint texture = 0;
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  int32_t scaledWidth = 0;
  int32_t scaledHeight = 0;
  // scaled size / source size
  float scale = 0;
};

// Binds a tile texture on the current unit with the filter for both directions and clamped edges,
// as every tile drawer needs it so that a quad never samples its neighbour's side of the seam.
void bindTileTexture(GLuint texture, MyGL::ETexFilter filter);

// Draws the part `source` of the image (relative to its start; it may reach outside the image)
// scaled into `destination` of the current target, through the current view and projection.
// Each tile is one quad; neighbouring tiles meet in the middle of their shared seam pixel. Tiles
// without a live texture are skipped. `secondTexture`, when not 0, is drawn with every quad on
// unit 1, addressed by the quad's place in the source rectangle. GL thread, under the GL lock.
void renderImsplitPartToRect(const ImageSplitInterface* image, const ImageRect& source, const ImageRect& destination,
                             MyGL::ETexFilter filter, unsigned secondTexture);

// Renders `source` of the image into a new texture, scaled down so that no side exceeds maxSide.
ScaledTexture createScaledTexture(const ImageSplitInterface* image, const ImageRect& source, int maxSide,
                                  MyGL::ETexFilter filter);
// The same for the whole image.
ScaledTexture createScaledTexture(const ImageSplitInterface* image, int maxSide, MyGL::ETexFilter filter);

}  // namespace algotest
