// Test access to the renderer: bind it to a region without running the whole stage.
#pragma once

#include <algorithm>

#include "algotest/algorithms/retouch/RetouchRenderer.h"

namespace retouch {

class RetouchRendererTestApi {
 public:
  // What processImage sets up before drawing: the region, the downscaled size and the patch side.
  static void bind(RetouchRenderer& renderer, const algotest::ImageIndexer<unsigned char>& region, int smallWidth,
                   int smallHeight) {
    renderer.m_image = region;
    renderer.m_small_w = smallWidth;
    renderer.m_small_h = smallHeight;
    const int W = region.getWidth();
    const int H = region.getHeight();
    renderer.m_patch_w = renderer.m_patch_h =
        std::max((7 * W + smallWidth / 2) / smallWidth, (7 * H + smallHeight / 2) / smallHeight);
  }
};

}  // namespace retouch
