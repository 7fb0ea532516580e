// Copying a rectangle of a selection image.
#pragma once

#include <memory>

#include "algotest/algorithms/selection/CImage.h"

namespace image {

// A new image holding the pixels (alpha included) of the inclusive box left..right, top..bottom,
// which must lie inside the image.
std::unique_ptr<CImage> copyBox(const CImage* image, int left, int top, int right, int bottom);

}  // namespace image
