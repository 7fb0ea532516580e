// The region of the photo an object removal works on: the marked rectangle with a margin.
#pragma once

#include "algotest/algotest/ImageRect.h"

namespace retouch {

// The marked rectangle (minX, minY)..(maxX, maxY) grown by a margin that rises with the mark's size
// (110 pixels plus 30 for every full 600 pixels of its larger side, and at least a third of each
// side), clipped to the imageWidth x imageHeight photo. A reset rectangle (min at the photo size,
// max at 0) gives a region whose width and height are below 1.
algotest::ImageRect computeRetouchRegion(int minX, int minY, int maxX, int maxY, int imageWidth, int imageHeight);

}  // namespace retouch
