// The algorithm-side view of a tiled image: its tile textures, geometry and tile preparation.
#pragma once

#include "algotest/mathutils/vect.h"

namespace algotest {

// Lets the drawing helpers of the algorithm layer reach a tiled image of the editor without
// depending on it. Tiles are square textures of getTextureSize() pixels that overlap their
// neighbours by one pixel; the tile in tile row `row` and tile column `col` has the index
// row * getNumTextures().x + col. Texture 0 means the tile has none.
class ImageSplitInterface {
 public:
  virtual unsigned getTileTexture(int row, int col) const = 0;
  virtual vect2<int> getImageStart() const = 0;
  virtual vect2<int> getImageSize() const = 0;
  // (tile columns, tile rows)
  virtual vect2<int> getNumTextures() const = 0;
  virtual int getTextureSize() const = 0;
  // Makes the tile's texture private to this image (copied when shared, created when missing,
  // zero-filled on request) before it is drawn into.
  virtual void prepareTextureForChanges(int index, bool zeroFill) = 0;
  virtual void prepareTextureForChanges(int row, int col, bool zeroFill) = 0;
  // The same, then attaches the tile to the framebuffer (0: the editor's own) with a tile-sized
  // viewport and pixel projection.
  virtual void prepareTextureForRender(int index, unsigned framebuffer, bool zeroFill) = 0;
  virtual void prepareTextureForRender(int row, int col, unsigned framebuffer, bool zeroFill) = 0;

 protected:
  ~ImageSplitInterface() = default;
};

}  // namespace algotest
