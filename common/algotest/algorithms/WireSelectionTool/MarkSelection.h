// Marks a band along a wire segment in the alpha channel of an RGBA image.
#pragma once

#include "algotest/algotest/ImageIndexer.h"
#include "algotest/mathutils/vect.h"

namespace FindWires {

// Sets channel 3 to 128 on a band `width` pixels across and one pixel longer than the segment
// p0-p1 (a block centred on p0 when both ends are one pixel). Pixels just beyond the image land on
// its edge through the indexer's clamped border. Nothing for a width of 0 or less.
void MarkSelection(algotest::ImageIndexer<unsigned char>& mask, vect2<int> p0, vect2<int> p1, int width);

}  // namespace FindWires
