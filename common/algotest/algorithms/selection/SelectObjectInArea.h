// Selecting the object under a tap.
#pragma once

#include "algotest/algorithms/selection/CImage.h"
#include "algotest/mathutils/vect.h"

namespace image_algorithm {

// Selects the object around `point` (the tap, in the image's pixels) within `radius`: a disc of
// probable foreground with a sure-foreground square at the tap is segmented against the rest of
// the area by GrabCut (with `segment`; without it the disc itself is the answer). On success the
// selected pixels get alpha 128 and every other pixel keeps its alpha. False, with the image
// unchanged, for a tap more than radius / 2 outside the image, an area without a strong edge, a
// segmentation that keeps nothing, or a radius below 1.
bool SelectObjectInArea(image::CImage* image, vect2<int> point, int radius, bool segment);

}  // namespace image_algorithm
