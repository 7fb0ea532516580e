// Sets the engine's drawing colour for a scope and puts the previous one back.
#pragma once

#include <cstdint>

#include "algotest/mathutils/vect.h"

namespace algotest {

// Overlays draw each item in its own colour without disturbing the caller's colour.
class ScopedDrawingColour {
 public:
  ScopedDrawingColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  ~ScopedDrawingColour();
  ScopedDrawingColour(const ScopedDrawingColour&) = delete;
  ScopedDrawingColour& operator=(const ScopedDrawingColour&) = delete;

  // A parameter descriptor's colour, 0xAABBGGRR (red in the low byte).
  static ScopedDrawingColour fromAbgr(uint32_t colour);
  // A debug shape's colour, 0xRRGGBB, drawn opaque.
  static ScopedDrawingColour fromOpaqueRgb(uint32_t colour);

 private:
  vect4<float> m_saved;
};

}  // namespace algotest
