// Prewitt edge images for tap selection.
#pragma once

#include <memory>

#include "algotest/algorithms/selection/CImage.h"

namespace image {

// Edge strength images: per colour channel (|vertical Prewitt| + |horizontal Prewitt|) / 2,
// saturating at 255, alpha 255; border pixels repeat their inner neighbours.
class SimpleEdges {
 public:
  // The edge image of the whole image.
  static std::unique_ptr<CImage> DrawEdgeImage(const CImage* image, bool normalize);
  // The edge image of the inclusive rectangle left..right, top..bottom clipped to the image.
  // Null, with a log line, when the clipped rectangle is smaller than 3 x 3 pixels.
  static std::unique_ptr<CImage> DrawEdgeImage(const CImage* image, int left, int top, int right, int bottom,
                                               bool normalize);
};

}  // namespace image
