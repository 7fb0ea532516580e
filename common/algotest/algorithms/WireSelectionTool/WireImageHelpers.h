// Small routines the wire algorithms share: the grey working image and segment clipping.
#pragma once

#include "algotest/algotest/ImageIndexer.h"
#include "algotest/mathutils/vect.h"

namespace FindWires {

// A grey image of in: a new one-channel image (border 32) for 3 or 4 channels, in itself for one;
// any other channel count is a programming error.
algotest::ImageIndexer<unsigned char> getGrayImageIfNeeded(const algotest::ImageIndexer<unsigned char>& in);

// Clips the segment p-q to the rectangle x0..x1 x y0..y1, edge by edge (left, top, right, bottom),
// moving an end outside an edge to the crossing; false when the segment lies wholly outside an edge.
bool clipSegment(vect2<float>& p, vect2<float>& q, float x0, float y0, float x1, float y1);

}  // namespace FindWires
