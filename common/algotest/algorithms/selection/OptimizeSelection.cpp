// Brush refinement: the GrabCut driver on a reduced copy, expanded back into the image's alpha.
#include "algotest/algorithms/selection/OptimizeSelection.h"

#include "algotest/algorithms/selection/CGrabCutAlgorithm.h"

namespace image_algorithm {

void OptimizeSelection(image::CImage* image) {
  CGrabCutAlgorithm algorithm;
  // Reduced, segmented with the skeleton as sure foreground, expanded into the image's own alpha.
  algorithm.Run(image, /*resample=*/true, /*drawEdges=*/false, 0.5f, 50, 10, false, true, 400, 1, 1, false, 1000,
                false, /*runGrabCut=*/true, false, /*expand=*/true);
}

}  // namespace image_algorithm
