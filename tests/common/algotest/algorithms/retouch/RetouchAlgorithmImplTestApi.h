// Test access to a removal run: give it a downscaled image without running the earlier stages.
#pragma once

#include "algotest/algorithms/retouch/RetouchAlgorithmImpl.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/sysutils/ref_ptr.h"

namespace retouch {

class RetouchAlgorithmImplTestApi {
 public:
  // The run works on image as its downscaled copy, made at the given factor.
  static void setSmallImage(RetouchAlgorithmImpl& run, const ref_ptr<algotest::PlainImage<unsigned char>>& image,
                            int factor) {
    run.m_small = algotest::ImageIndexer<unsigned char>(ref_ptr<algotest::TypedImage<unsigned char>>(image), 32);
    run.m_factor = factor;
  }
  // Builds the whole mask from the image's alpha (or the parameters' selection), as a run does.
  static void buildMask(RetouchAlgorithmImpl& run) {
    run.initDownscaledMask();
    if (run.params().use_alpha) run.markUnknownPixelsFromAlpha();
    else run.markUnknownPixelsFromSelection(run.params().image_selection);
    run.markProhibitedPixels();
    run.prepareDownscaledMask();
  }
};

}  // namespace retouch
