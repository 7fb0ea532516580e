// The row extents of a brush circle traced along its boundary, with the work a stroke repeats kept.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <vector>

#include "algotest/mathutils/vect.h"

// Traces a circle's boundary from its leftmost pixel in angle steps of a third of a pixel, keeping
// the smallest and largest x met in each row. Half-up rounding and the angle sampling can make
// opposite rows differ by a pixel; that is the brush's shape.
//
// A stroke draws circles of one radius, each segment's end circle again as the next one's start.
// The tracing angles' offsets (r cos a, r sin a) depend on the radius alone and are computed once
// per radius, summed exactly as a trace computing them on the way would. A traced pixel is
// floor(c + o + 0.5) in float arithmetic; it equals c + floor(o + 0.5) unless o + 0.5 lies within
// the rounding error of c's magnitude of a whole number. So the extents of every offset far enough
// from such a boundary are kept, relative to the centre, per radius and magnitude; a circle then
// costs a shifted copy of them plus the few near-boundary offsets and the end of the trace
// evaluated at its centre. The shape is the same to the pixel as a full trace's.
//
// The last two circles' extents are kept, so a segment's two ends can be used together and a
// repeated circle is not traced again.
class SelectionCircleTrace {
 public:
  struct Extents {
    int top = 0;               // the row of rowMin[0]
    std::vector<int> rowMin;   // INT_MAX where the trace met no pixel of the row
    std::vector<int> rowMax;   // INT_MIN likewise
  };

  // The extents of the circle of the radius (at least 1) around centre; valid until the second
  // next call with another circle.
  const Extents& trace(vect2<int> centre, int radius);

 private:
  // Extents relative to the centre over the offsets far from a pixel boundary at one magnitude,
  // and the offsets near one, which each centre evaluates.
  struct RelativeShape {
    int level = 0;
    std::vector<int> rowMin, rowMax;
    std::vector<size_t> nearBoundary;
  };
  struct Slot {
    vect2<int> centre{0, 0};
    int radius = 0;
    Extents extents;
  };

  void startRadius(int radius);
  // Extends the offsets of the tracing angles after the start (the k-th at index k) to count.
  void addOffsets(size_t count);
  // Where the trace ends relative to the start pixel, found on the relative pixels.
  void findTraceWindows();
  const RelativeShape& relativeShape(int level);
  void traceFully(vect2<int> centre, Extents& extents);
  // False when the centre's trace does not end in the end window; extents are then unfinished.
  bool traceFromShape(vect2<int> centre, const RelativeShape& shape, Extents& extents);

  int m_radius = 0;
  float m_angle = 0;
  float m_step = 0;
  std::vector<vect2<float>> m_offsets;
  // floor(offset + 0.5) in exact arithmetic, and the distance of offset + 0.5 to the nearest whole
  // number (the smaller of x and y).
  std::vector<vect2<int>> m_relative;
  std::vector<double> m_margin;
  // Offsets [0, m_leave) may still stand on the start pixel; from m_window_start on the trace may
  // come back to it; at m_stop it has come back whatever the centre. Zero when not found (tiny radii).
  size_t m_leave = 0;
  size_t m_window_start = 0;
  size_t m_stop = 0;
  std::vector<RelativeShape> m_shapes;
  std::array<Slot, 2> m_slots;
  size_t m_last_slot = 0;
};
