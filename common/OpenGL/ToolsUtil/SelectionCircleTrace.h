// The row extents of a brush circle traced along its boundary, with the work a stroke repeats kept.
#pragma once

#include <climits>
#include <cstddef>
#include <vector>

#include "algotest/mathutils/vect.h"

// Traces a circle's boundary from its leftmost pixel in angle steps of a third of a pixel, keeping
// the smallest and largest x met in each row. Half-up rounding and the angle sampling can make
// opposite rows differ by a pixel; that is the brush's shape.
//
// A stroke draws circles of one radius, each segment's end circle again as the next one's start:
// the tracing angles' offsets (r cos a, r sin a) depend on the radius alone and are computed once
// per radius, and the last circle's extents are kept, so a repeated circle is not traced again.
// The offsets are summed exactly as a trace computing them on the way would, so the shape is the
// same to the pixel.
class SelectionCircleTrace {
 public:
  struct Extents {
    int top = 0;               // the row of rowMin[0]
    std::vector<int> rowMin;   // INT_MAX where the trace met no pixel of the row
    std::vector<int> rowMax;   // INT_MIN likewise
  };

  // The extents of the circle of the radius (at least 1) around centre.
  const Extents& trace(vect2<int> centre, int radius);

 private:
  // Extends the offsets of the tracing angles after the start (the k-th at index k) to count.
  void addOffsets(size_t count);

  int m_radius = 0;
  float m_angle = 0;
  float m_step = 0;
  std::vector<vect2<float>> m_offsets;
  vect2<int> m_centre{0, 0};
  Extents m_extents;
};
