// Tightening a brushed selection to the object under it.
#pragma once

#include "algotest/algorithms/selection/CImage.h"

namespace image_algorithm {

// `image` holds a region of the photo with the brushed selection in its alpha (230 or less
// selected). Afterwards, inside the selection's bounding box, alpha is 128 on the object the
// selection covers and 255 elsewhere, with the staircase of the reduced-size segmentation cut at
// its corners; outside the box nothing changes. An image without a selection is left alone.
void OptimizeSelection(image::CImage* image);

}  // namespace image_algorithm
