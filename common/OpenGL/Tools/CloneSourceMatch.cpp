// How well a patch matches a place in a window of pixels, for refining the clone source.
#include "OpenGL/Tools/CloneSourceMatch.h"

#include <cstddef>
#include <limits>

int32_t calcColorDistance(const uint8_t* patch, int w, int h, const uint8_t* window, int windowWidth, int windowHeight,
                          int x, int y, int mirrorX, int mirrorY) {
  if (x < 0 || y < 0 || x + w > windowWidth || y + h > windowHeight) return std::numeric_limits<int32_t>::max();
  // At most 17 x 17 pixels of three squared 8-bit differences: far below the int32 limit.
  int32_t sum = 0;
  for (int row = 0; row < h; ++row) {
    const int patchRow = mirrorY == -1 ? h - 1 - row : row;
    for (int column = 0; column < w; ++column) {
      const int patchColumn = mirrorX == -1 ? w - 1 - column : column;
      const uint8_t* p = patch + (static_cast<size_t>(patchRow) * w + patchColumn) * 4;
      const uint8_t* q = window + (static_cast<size_t>(y + row) * windowWidth + x + column) * 4;
      for (int channel = 0; channel < 3; ++channel) {
        const int d = static_cast<int>(p[channel]) - static_cast<int>(q[channel]);
        sum += d * d;
      }
    }
  }
  return sum;
}
