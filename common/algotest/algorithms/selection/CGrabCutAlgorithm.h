// GrabCut refinement of a selection held in an image's alpha channel.
#pragma once

#include <memory>

#include "algotest/algorithms/selection/CImage.h"
#include "algotest/algotest/CParametrizedAlgorithm.h"

namespace image_algorithm {

// Tightens a rough selection (alpha 230 or less) to the object under it. The selected pixels
// become probable foreground, their skeleton sure foreground and everything else sure background;
// one GrabCut pass decides, usually on a copy reduced to about kWorkingSide pixels on its larger
// side. Pixels outside the selection are never added. Made for one call: construct, Run, destroy.
class CGrabCutAlgorithm : public algotest::CParametrizedAlgorithm {
 public:
  // The larger side the reduced working copy aims at.
  static constexpr int kWorkingSide = 400;

  // Fills the settings table.
  CGrabCutAlgorithm();

  // The reduction of an image to kWorkingSide: max(width, height) / kWorkingSide + 1.
  static int reductionFactor(const image::CImage* image);

  // Keeps the settings that the run reads and returns PrivateRun(image, expand). The unnamed values
  // tune segmentation methods this implementation does not have; they are accepted and ignored.
  std::unique_ptr<image::CImage> Run(image::CImage* image, bool resample, bool drawEdges, float, int, int, bool, bool,
                                     float, float, float, bool, int, bool, bool runGrabCut, bool, bool expand);
  // One GrabCut pass over the whole image under the trimap `mask` (a GCMask label per pixel),
  // rewriting its probable labels; a mask without a sure-background pixel is left unchanged.
  void Run(image::CImage* image, unsigned char* mask);

  // With resample, works on a copy reduced by reductionFactor. With expand, the refined selection
  // is written into the image's own alpha (ExpandSelection) and nothing is returned. Otherwise the
  // result is a new image of the selection box's size whose alpha is non-zero on the refined
  // selection (enlarged back to full size with resample); null when nothing is selected. With
  // drawEdges the outlines of the refined selection are drawn soft.
  std::unique_ptr<image::CImage> PrivateRun(image::CImage* image, bool expand);
  // The refinement itself: a new image the size of the selection box with the box's colours and
  // alpha 255 on the refined selection, 0 elsewhere; null when nothing is selected.
  std::unique_ptr<image::CImage> ImplementedAlgorithm(image::CImage* image);
  // Writes a result of ImplementedAlgorithm on the image reduced by reductionFactor back into the
  // image's selection box (alpha 128 selected, 255 not) and cuts the staircase corners that the
  // enlargement leaves. Nothing happens without a result or without a selection.
  void ExpandSelection(const image::CImage* result, image::CImage* image);

 private:
  bool m_resample = false;
  bool m_drawEdges = false;
  bool m_runGrabCut = false;
};

}  // namespace image_algorithm
