// Contrast stretch of an RGBA image by its brightness histogram.
#pragma once

#include "algotest/algorithms/selection/CImage.h"

namespace image {

// Stretches the brightness range between the 1 % tails to the full range in place, keeping the
// chroma; very dark results become black. False, with the image unchanged, when the image is null,
// empty or holds a single brightness level.
bool HistogramNormalize(CImage* image);

}  // namespace image
