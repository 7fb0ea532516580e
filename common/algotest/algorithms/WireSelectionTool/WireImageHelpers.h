// Small routines the wire algorithms share: the grey working image, segment clipping, timing phases.
#pragma once

#include <string>

#include "algotest/algotest/ImageIndexer.h"
#include "algotest/algotest/Timer.h"
#include "algotest/mathutils/vect.h"

namespace FindWires {

// The colours of the searches' debug painting: found points and accepted steps green, rejected red.
constexpr unsigned int KGreen = 0x00FF00;
constexpr unsigned int KRed = 0xFF0000;

inline vect2<float> toFloat(const vect2<int>& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// A grey image of in: a new one-channel image (border 32) for 3 or 4 channels, in itself for one;
// any other channel count is a programming error.
algotest::ImageIndexer<unsigned char> getGrayImageIfNeeded(const algotest::ImageIndexer<unsigned char>& in);

// Clips the segment p-q to the rectangle x0..x1 x y0..y1, edge by edge (left, top, right, bottom),
// moving an end outside an edge to the crossing; false when the segment lies wholly outside an edge.
bool clipSegment(vect2<float>& p, vect2<float>& q, float x0, float y0, float x1, float y1);

// A timing phase closed on every way out of a search, also when a failure is thrown through it.
class ScopedTimerPhase {
 public:
  ScopedTimerPhase(const std::string& name, int workSize) { algotest::Timer::start(name, workSize); }
  ~ScopedTimerPhase() { algotest::Timer::finish(); }
  ScopedTimerPhase(const ScopedTimerPhase&) = delete;
  ScopedTimerPhase& operator=(const ScopedTimerPhase&) = delete;
};

}  // namespace FindWires
