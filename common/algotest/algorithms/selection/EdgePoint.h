// One pixel of a traced outline.
#pragma once

#include <cstdint>

namespace image_algorithm {

// An outline pixel and the direction code of the step that reached it (0 east, counting
// counter-clockwise on screen in eighths of a turn). Coordinates are whole image positions: photos
// can be wider than 16-bit coordinates reach.
struct EdgePoint {
  int32_t x = 0;
  int32_t y = 0;
  uint8_t direction = 0;
  uint8_t spare = 0;
};

}  // namespace image_algorithm
