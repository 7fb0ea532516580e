// Drawing tiled images and painting the alpha masks of tiled selections.
#pragma once

#include "algotest/mathutils/vect.h"

#include <functional>
#include <vector>

class ImageSplit;

// Static drawing routines over the tiles of a tiled image: drawing an image into the current
// target, and painting a selection mask (a tiled image whose alpha is 255 where nothing is
// selected) tile by tile. The mask painters write only the alpha channel and prepare only the
// tiles a shape's bounding box touches. Coordinates are image pixels; with t = tex_size - 1, tile
// column c starts at x = c * t. GL thread, under the GL lock.
class TextureRenderer {
 public:
  // Draws [x0, x1) x [y0, y1) of the image's tiles with its top-left at (dstX, dstY) plus the
  // part of the window that lies before the image start.
  static void renderTextures(ImageSplit* image, int x0, int y0, int x1, int y1, int dstX, int dstY, int program,
                             int filter);
  // The same for a row-major grid of numW x numH tile textures; dead or missing tiles are skipped.
  static void renderTextures(unsigned* textures, int numW, int numH, int texSize, int x0, int y0, int x1, int y1,
                             int dstX, int dstY, int program, int filter);

  // A brush segment of the given radius, written as `alpha` without blending.
  static void renderSelectionBrush(ImageSplit* mask, int x1, int y1, int x2, int y2, int radius, unsigned char alpha);
  // A filled polygon of x, y pairs (non-zero winding).
  static void renderLassoToMask(ImageSplit* mask, const std::vector<float>& polygon, unsigned char alpha);
  static void renderSelectionTriangleStrip(ImageSplit* mask, const std::vector<vect2<int>>& strip,
                                           unsigned char alpha);
  // Alpha 255 in every tile; the last tile's framebuffer stays bound.
  static void clearBrushSelection(ImageSplit* mask);
  // Alpha 255 in every whole tile the rectangle touches; the last tile's framebuffer stays bound.
  static void clearBrushSelectionInRect(ImageSplit* mask, const vect2<int>& from, const vect2<int>& to);
  // Runs `draw` once per tile the rectangle touches, with the tile as target and the view shifted
  // so that `draw` works in image coordinates.
  static void renderLambdaInRect(ImageSplit* image, const vect2<int>& from, const vect2<int>& to,
                                 const std::function<void()>& draw);

  // The per-tile steps of the brush and the lasso; they draw into the current target and ignore
  // their first two arguments.
  static void renderSelectionBrushToTexture(unsigned texture, int unused, int x1, int y1, int x2, int y2, int radius,
                                            unsigned char alpha);
  static void renderLassoToTexture(unsigned texture, int unused, int x, int y, const std::vector<float>& polygon,
                                   unsigned char alpha);

  // Component-wise minimum and maximum; an empty list leaves both unchanged.
  static void getBoundingBox(const std::vector<vect2<int>>& points, vect2<int>& min, vect2<int>& max);
};
