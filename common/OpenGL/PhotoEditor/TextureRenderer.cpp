// Drawing tiled images and painting the alpha masks of tiled selections.
#include "OpenGL/PhotoEditor/TextureRenderer.h"

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/PolygonTessellation.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "algotest/algotest/ImsplitRendering.h"
#include "algotest/algotest/MyGLDrawing.h"
#include "algotest/algotest/MyGLState.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

namespace {

// For the length of a block: colour (255, 255, 255, alpha) written to the alpha channel only;
// afterwards all channels writable and the colour opaque white again.
class AlphaOnlyPainting {
 public:
  explicit AlphaOnlyPainting(unsigned char alpha) {
    MyGL::color4ub(255, 255, 255, alpha);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  }
  ~AlphaOnlyPainting() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    MyGL::color4ub(255, 255, 255, 255);
  }
  AlphaOnlyPainting(const AlphaOnlyPainting&) = delete;
  AlphaOnlyPainting& operator=(const AlphaOnlyPainting&) = delete;
};

// The tiles [first, last] of one axis that the painters visit, clamped into the grid.
struct TileRange {
  int first;
  int last;
};

TileRange tileRange(int from, int to, int step, int count) {
  return {std::clamp(from / step, 0, count - 1), std::clamp(to / step, 0, count - 1)};
}

// Prepares every tile of the ranges as the render target in turn (column by column, each column
// from its lowest row) and runs `paint` with the tile's column and row.
template <typename Paint>
void forEachTargetTile(ImageSplit* image, TileRange columns, TileRange rows, Paint paint) {
  for (int c = columns.first; c <= columns.last; ++c) {
    for (int r = rows.first; r <= rows.last; ++r) {
      image->prepareTextureForRender(r, c, 0, false);
      paint(c, r);
    }
  }
}

// Binds the framebuffer that was current when it was made, at the end of the block.
class RestoredFramebuffer {
 public:
  RestoredFramebuffer() : m_framebuffer(MyGL::getCurrentFramebuffer()) {}
  ~RestoredFramebuffer() { MyGL::bindFramebuffer(m_framebuffer); }
  RestoredFramebuffer(const RestoredFramebuffer&) = delete;
  RestoredFramebuffer& operator=(const RestoredFramebuffer&) = delete;

 private:
  GLuint m_framebuffer;
};

}  // namespace

void TextureRenderer::renderTextures(ImageSplit* image, int x0, int y0, int x1, int y1, int dstX, int dstY,
                                     int program, int filter) {
  renderTextures(image->m_texture_arr, image->num_w, image->num_h, image->tex_size, x0, y0, x1, y1, dstX, dstY,
                 program, filter);
}

void TextureRenderer::renderTextures(unsigned* textures, int numW, int numH, int texSize, int x0, int y0, int x1,
                                     int y1, int dstX, int dstY, int program, int filter) {
  if (x1 < x0 || y1 < y0 || numH < 1) return;
  const int step = texSize - 1;
  const int offsetX = dstX - std::min(x0, 0), offsetY = dstY - std::min(y0, 0);
  const int x0c = std::max(x0, 0), y0c = std::max(y0, 0);
  const float ts = static_cast<float>(texSize);

  for (int r = numH - 1; r >= 0; --r) {
    for (int c = numW - 1; c >= 0; --c) {
      const int usedHeight = std::min(texSize, y1 - r * step), usedWidth = std::min(texSize, x1 - c * step);
      const int firstRow = std::max(0, y0c - r * step), firstColumn = std::max(0, x0c - c * step);
      if (usedHeight < 1 || usedWidth < 1 || firstRow >= usedHeight || firstColumn >= usedWidth) continue;
      const GLuint texture = textures[r * numW + c];
      if (texture == 0 || !glIsTexture(texture)) continue;

      // Half of each shared seam pixel comes from either tile. Where the window begins or ends inside
      // a tile there is no seam: a half-pixel edge there would leave the window's first or last
      // column (row) to the rasteriser's rule for pixel centres on an edge.
      const float top = static_cast<float>(firstRow) + (r > 0 && firstRow == 0 ? 0.5f : 0.0f);
      const float bottomInset = r != numH - 1 && usedHeight == texSize ? 0.5f : 0.0f;
      const float left = static_cast<float>(firstColumn) + (c > 0 && firstColumn == 0 ? 0.5f : 0.0f);
      const float rightInset = c != numW - 1 && usedWidth == texSize ? 0.5f : 0.0f;
      algotest::bindTileTexture(texture, static_cast<algotest::MyGL::ETexFilter>(filter));
      MyGL::displayRectX(static_cast<float>(offsetX + c * step) + left, static_cast<float>(offsetY + r * step) + top,
                         static_cast<float>(usedWidth) - left - rightInset,
                         static_cast<float>(usedHeight) - top - bottomInset, 0, left / ts, top / ts,
                         (static_cast<float>(usedWidth) - rightInset) / ts,
                         (static_cast<float>(usedHeight) - bottomInset) / ts, static_cast<EProgramsId>(program), 0);
    }
  }
}

void TextureRenderer::renderSelectionBrush(ImageSplit* mask, int x1, int y1, int x2, int y2, int radius,
                                           unsigned char alpha) {
  const RestoredFramebuffer restoredFramebuffer;
  const int step = mask->tex_size - 1;
  // The extra pixel before the shape reaches the tile whose last column (row) is the seam it starts on.
  const TileRange columns = tileRange(std::min(x1, x2) - radius - 1, std::max(x1, x2) + radius, step, mask->num_w);
  const TileRange rows = tileRange(std::min(y1, y2) - radius - 1, std::max(y1, y2) + radius, step, mask->num_h);
  forEachTargetTile(mask, columns, rows, [&](int c, int r) {
    renderSelectionBrushToTexture(0, 0, x1 - c * step, y1 - r * step, x2 - c * step, y2 - r * step, radius, alpha);
  });
}

void TextureRenderer::renderSelectionBrushToTexture(unsigned, int, int x1, int y1, int x2, int y2, int radius,
                                                    unsigned char alpha) {
  glDisable(GL_BLEND);
  {
    const AlphaOnlyPainting painting(alpha);
    // One-pixel rows of the two end discs, from the bottom row to the top one.
    std::vector<float> rects;
    rects.reserve(static_cast<size_t>(2 * std::max(radius, 0) + 1) * 8);
    for (int i = -radius; i <= radius; ++i) {
      const int g = static_cast<int>(std::sqrt(static_cast<double>(radius * radius - i * i)));
      for (const vect2<int> centre : {vect2<int>{x1, y1}, vect2<int>{x2, y2}}) {
        rects.insert(rects.end(), {static_cast<float>(centre.x - g), static_cast<float>(centre.y - i),
                                   static_cast<float>(2 * g), 1.0f});
      }
    }
    MyGL::displayMultiRectX(rects, 0);
    MyGL::displayLineX(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                       0, static_cast<float>(2 * radius));
  }
  glFinish();
}

void TextureRenderer::renderLassoToMask(ImageSplit* mask, const std::vector<float>& polygon, unsigned char alpha) {
  const RestoredFramebuffer restoredFramebuffer;
  vect2<int> min{mask->image_width, mask->image_height}, max{0, 0};
  for (size_t i = 0; i + 1 < polygon.size(); i += 2) {
    const vect2<int> point{static_cast<int>(polygon[i]), static_cast<int>(polygon[i + 1])};
    min = {std::min(min.x, point.x), std::min(min.y, point.y)};
    max = {std::max(max.x, point.x), std::max(max.y, point.y)};
  }
  const int step = mask->tex_size - 1;
  const TileRange columns = tileRange(min.x - 1, max.x, step, mask->num_w);
  const TileRange rows = tileRange(min.y - 1, max.y, step, mask->num_h);
  forEachTargetTile(mask, columns, rows,
                    [&](int c, int r) { renderLassoToTexture(0, 0, -c * step, -r * step, polygon, alpha); });
}

void TextureRenderer::renderLassoToTexture(unsigned, int, int x, int y, const std::vector<float>& polygon,
                                           unsigned char alpha) {
  glFinish();
  // Written as the value, like every mask painter, not blended over what the tile holds.
  glDisable(GL_BLEND);
  {
    const AlphaOnlyPainting painting(alpha);
    MyGL::translateF(static_cast<float>(x), static_cast<float>(y), 0);
    renderPoly(polygon);
    MyGL::translateF(static_cast<float>(-x), static_cast<float>(-y), 0);
  }
  glFlush();
}

void TextureRenderer::clearBrushSelection(ImageSplit* mask) {
  clearBrushSelectionInRect(mask, {0, 0}, {mask->image_width, mask->image_height});
}

void TextureRenderer::clearBrushSelectionInRect(ImageSplit* mask, const vect2<int>& from, const vect2<int>& to) {
  const int step = mask->tex_size - 1;
  const float side = static_cast<float>(mask->tex_size);
  forEachTargetTile(mask, tileRange(from.x, to.x, step, mask->num_w), tileRange(from.y, to.y, step, mask->num_h),
                    [&](int, int) {
                      glDisable(GL_BLEND);
                      {
                        const AlphaOnlyPainting painting(255);
                        MyGL::displayRectX(0, 0, side, side, 0);
                      }
                      glFinish();
                    });
}

void TextureRenderer::renderLambdaInRect(ImageSplit* image, const vect2<int>& from, const vect2<int>& to,
                                         const std::function<void()>& draw) {
  const RestoredFramebuffer restoredFramebuffer;
  const int step = image->tex_size - 1;
  forEachTargetTile(image, tileRange(from.x, to.x, step, image->num_w), tileRange(from.y, to.y, step, image->num_h),
                    [&](int c, int r) {
                      const matr4 view = algotest::g_view_matrix;
                      MyGL::translateX(static_cast<float>(-c * step), static_cast<float>(-r * step), 0);
                      draw();
                      algotest::g_view_matrix = view;
                    });
}

void TextureRenderer::renderSelectionTriangleStrip(ImageSplit* mask, const std::vector<vect2<int>>& strip,
                                                   unsigned char alpha) {
  vect2<int> min{0, 0}, max{0, 0};
  getBoundingBox(strip, min, max);
  renderLambdaInRect(mask, min, max, [&] {
    glDisable(GL_BLEND);
    const AlphaOnlyPainting painting(alpha);
    algotest::MyGL::displayTriangleStripI(strip, 0, nullptr);
  });
}

void TextureRenderer::getBoundingBox(const std::vector<vect2<int>>& points, vect2<int>& min, vect2<int>& max) {
  if (points.empty()) return;
  min = max = points.front();
  for (const vect2<int>& point : points) {
    min = {std::min(min.x, point.x), std::min(min.y, point.y)};
    max = {std::max(max.x, point.x), std::max(max.y, point.y)};
  }
}
