// An optional filter of the tiled image's pixel writers: which tiles a write may touch.
#pragma once

// Asked with a tile's rectangle, x0, y0 inclusive and x1, y1 exclusive; false skips the tile.
class AreaTestInterface {
 public:
  virtual bool isInArea(int x0, int y0, int x1, int y1) = 0;

 protected:
  ~AreaTestInterface() = default;
};
