// Drawing a tiled image, or a part of it, scaled into the current render target or a new texture.
#include "algotest/algotest/ImsplitRendering.h"

#include "algotest/algotest/MyGLDrawing.h"
#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/MyGLState.h"
#include "algotest/algotest/PushTextureRender.h"

#include <algorithm>
#include <cmath>

namespace algotest {

namespace {

// Puts the view matrix back however the drawing ends.
class SavedViewMatrix {
 public:
  // Copies the global view matrix when constructed and writes it back when destroyed, so the
  // translate and scale the drawer applies never outlast it, even after an early return or an
  // exception. Copying is deleted so that only one restore can happen.
  SavedViewMatrix() : m_view(g_view_matrix) {}
  ~SavedViewMatrix() { g_view_matrix = m_view; }
  SavedViewMatrix(const SavedViewMatrix&) = delete;
  SavedViewMatrix& operator=(const SavedViewMatrix&) = delete;

 private:
  matr4 m_view;
};

// Where a tile's quad starts and ends inside the tile along one axis. A tile that is not the
// first gives up the first half of its shared seam pixel, a whole tile that is not the last the
// second half, so each seam pixel is drawn half from either side.
struct TileSpan {
  float offset;
  float inset;
};

// For tile index c of a run, with texSize 256, a whole middle tile (first 0, used 256) gets offset
// 0.5 and inset 0.5. Its quad then covers 255.5 to 510.5, meeting tile 0's quad, which covers 0 to
// 255.5, at the centre of shared pixel 255. A clipped start (first > 0) skips whole pixels instead
// of half a pixel.
TileSpan tileSpan(int first, int used, int index, int count, int texSize) {
  const float offset = first > 0 ? static_cast<float>(first) : (index > 0 ? 0.5f : 0.0f);
  const float inset = (used == texSize && index != count - 1) ? 0.5f : 0.0f;
  return {offset, inset};
}

// 2 to the power ceil(log2(value)): 300 gives 512 and 256 stays 256.
int powerOfTwoAtLeast(int value) {
  return static_cast<int>(std::pow(2.0, std::ceil(std::log2(static_cast<double>(value)))));
}

}  // namespace

void bindTileTexture(GLuint texture, MyGL::ETexFilter filter) {
  MyGL::bindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
  MYGL_CHECK("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter)");
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
  MYGL_CHECK("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter)");
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  MYGL_CHECK("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)");
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  MYGL_CHECK("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)");
}

void renderImsplitPartToRect(const ImageSplitInterface* image, const ImageRect& source, const ImageRect& destination,
                             MyGL::ETexFilter filter, unsigned secondTexture) {
  // Restores g_view_matrix when the function leaves, including the early return below.
  const SavedViewMatrix savedView;
  const int texSize = image->getTextureSize();
  // Neighbouring tiles share one pixel row and column, so tile c starts at c * step in image
  // space. With texSize 256, tiles start at 0, 255, 510 and so on.
  const int step = texSize - 1;
  const vect2<int> tiles = image->getNumTextures();
  const vect2<int> start = image->getImageStart();
  const vect2<int> size = image->getImageSize();

  // The start is clamped at 0 because source may begin left of or above the image. The end is
  // clamped to the image size.
  const int x0 = start.x + source.x, y0 = start.y + source.y;
  const int x1 = std::min(x0 + source.width, size.x), y1 = std::min(y0 + source.height, size.y);
  const int x0c = std::max(x0, 0), y0c = std::max(y0, 0);
  // An empty clipped area returns before the view matrix is touched.
  if (x1 < x0c || y1 < y0c) return;

  // Shifts by the amount the source hangs past the image's left or top edge, so the clipped
  // picture keeps its place in the destination. With x0 = -10 the shift is destination.x + 10, and
  // quads are then placed relative to x0c = 0.
  MyGL::translateI(destination.x - std::min(x0, 0), destination.y - std::min(y0, 0), 0);
  // The scale is the destination-to-source ratio, applied after the translation. For example, 1000
  // source pixels into 250 gives 0.25.
  if (destination.width != source.width || destination.height != source.height)
    MyGL::scaleF(static_cast<float>(destination.width) / static_cast<float>(source.width),
                 static_cast<float>(destination.height) / static_cast<float>(source.height), 1);

  for (int r = tiles.y - 1; r >= 0; --r) {
    for (int c = tiles.x - 1; c >= 0; --c) {
      // usedWidth and usedHeight count this tile's pixels up to the clipped end, capped at the
      // texture size. firstColumn and firstRow give the first pixel inside the clipped start, or 0
      // if the tile starts later.
      const int usedHeight = std::min(texSize, y1 - r * step), usedWidth = std::min(texSize, x1 - c * step);
      const int firstRow = std::max(0, y0c - r * step), firstColumn = std::max(0, x0c - c * step);
      // Skips tiles lying wholly before the clipped start or past its end.
      if (usedHeight < 1 || usedWidth < 1 || firstRow >= usedHeight || firstColumn >= usedWidth) continue;
      const GLuint texture = image->getTileTexture(r, c);
      // Tiles without a texture name, or whose name is no longer a texture, are skipped rather
      // than drawn.
      if (texture == 0 || !glIsTexture(texture)) continue;
      bindTileTexture(texture, filter);

      const TileSpan horizontal = tileSpan(firstColumn, usedWidth, c, tiles.x, texSize);
      const TileSpan vertical = tileSpan(firstRow, usedHeight, r, tiles.y, texSize);
      const float left = static_cast<float>(c * step) + horizontal.offset;
      const float top = static_cast<float>(r * step) + vertical.offset;
      const float width = static_cast<float>(usedWidth) - horizontal.offset - horizontal.inset;
      const float height = static_cast<float>(usedHeight) - vertical.offset - vertical.inset;
      const float ts = static_cast<float>(texSize);
      // Texture coordinates are pixel positions divided by the texture size. An offset of 0.5 in a
      // 256 texture gives s0 = 0.5/256, the centre of the seam texel.
      const float s0 = horizontal.offset / ts, s1 = (static_cast<float>(usedWidth) - horizontal.inset) / ts;
      const float t0 = vertical.offset / ts, t1 = (static_cast<float>(usedHeight) - vertical.inset) / ts;
      // Positions are relative to the clamped start because the translation above already accounts
      // for any part of the source outside the image.
      const float x = left - static_cast<float>(x0c), y = top - static_cast<float>(y0c);
      if (secondTexture == 0) {
        MyGL::displayRectX(x, y, width, height, 0, texture, s0, t0, s1, t1);
      } else {
        // The quad's place in the whole, unclamped source rectangle, normalised so that the full
        // source spans 0 to 1 on the second texture.
        const float u = (left - static_cast<float>(x0)) / static_cast<float>(source.width);
        const float v = (top - static_cast<float>(y0)) / static_cast<float>(source.height);
        MyGL::displayDoubleTexRectF(x, y, width, height, 0, texture, s0, t0, s1, t1, secondTexture, u, v,
                                    u + width / static_cast<float>(source.width),
                                    v + height / static_cast<float>(source.height));
      }
    }
  }
}

ScaledTexture createScaledTexture(const ImageSplitInterface* image, const ImageRect& source, int maxSide,
                                  MyGL::ETexFilter filter) {
  ScaledTexture result;
  const float longerSide = static_cast<float>(std::max(source.width, source.height));
  // The scale is capped at 1, so a source is never enlarged. A 4000 x 3000 source with maxSide
  // 1024 gets scale 0.256, scaled size 1024 x 768 and texture 1024 x 1024.
  result.scale = std::min(static_cast<float>(maxSide) / longerSide, 1.0f);
  // Adding 0.5 before floor rounds halves up.
  result.scaledWidth = static_cast<int>(std::floor(static_cast<float>(source.width) * result.scale + 0.5f));
  result.scaledHeight = static_cast<int>(std::floor(static_cast<float>(source.height) * result.scale + 0.5f));
  result.textureWidth = powerOfTwoAtLeast(result.scaledWidth);
  result.textureHeight = powerOfTwoAtLeast(result.scaledHeight);
  result.texture = MyGL::createRGBATexture(result.textureWidth, result.textureHeight, nullptr, 0);
  {
    // The new texture is the render target only inside this block, with a viewport and pixel
    // projection matching its size.
    const MyGL::PushTextureRender target(result.texture, result.textureWidth, result.textureHeight, 0,
                                         MyGL::PushTextureRender::KSetViewport |
                                             MyGL::PushTextureRender::KSetPixelProjection);
    renderImsplitPartToRect(image, source, {0, 0, result.scaledWidth, result.scaledHeight}, filter, 0);
  }
  // Blocks until all issued GL commands have finished, so the texture's contents are complete when
  // it is returned.
  glFinish();
  return result;
}

ScaledTexture createScaledTexture(const ImageSplitInterface* image, int maxSide, MyGL::ETexFilter filter) {
  const vect2<int> size = image->getImageSize();
  // The whole image is taken from 0, 0 at its full size.
  return createScaledTexture(image, {0, 0, size.x, size.y}, maxSide, filter);
}

}  // namespace algotest
