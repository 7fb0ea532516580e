// Smoothing of one staircase corner of an enlarged selection.
#pragma once

#include "algotest/algorithms/selection/CImage.h"
#include "algotest/algorithms/selection/EdgePoint.h"

namespace image_algorithm {

// Adds to the image's selection the triangle that cuts the corner corner[1] between the outline
// points corner[0] and corner[2]: the corner is first snapped to an axis-aligned corner between
// them (it stays snapped for later corners of the walk); legs longer than legLength on both sides
// are cut to legLength; then every pixel between the two leg ends on the corner's side of the
// straight line through them, or on it, becomes selected (alpha 128) unless it already is.
void FixAngleZone(EdgePoint* corner[3], image::CImage* image, int legLength);

}  // namespace image_algorithm
