// Drawing one downscaled patch at full size with feathered weights.
#pragma once

#include <vector>

#include "algotest/algorithms/retouch/PatchRenderer.h"
#include "algotest/algorithms/retouch/TPatch.h"

namespace retouch {

class RetouchRenderer;

// Copies the S x S full-size block under a patch's scaled source onto its scaled target, each pixel
// blended with the weight table (jittered a little between 12 and 243 so that seams between
// overlapping patches do not show as regular steps).
class ScaledPatchRenderer : public PatchRenderer {
 public:
  ScaledPatchRenderer(RetouchRenderer& renderer, std::vector<int> weights);

  void renderPatch(const PatchRenderRecord& record) override { CopyPatchBlendSL(record, m_weights.data()); }
  void renderPatch(const PatchRenderRecord& record, algotest::Line& line, bool side) override {
    CopyPatchBlendSL(record, m_weights.data(), line, side);
  }

  void CopyPatchBlendSL(const PatchRenderRecord& record, const int* weights);
  void CopyPatchBlendSL(const PatchRenderRecord& record, const int* weights, algotest::Line& line, bool side);
  // Makes the block of a downscaled cell transparent again.
  void clearPatch(const image::TPatch& cell);

 private:
  void copyBlend(const PatchRenderRecord& record, const int* weights, const algotest::Line* line, bool side);

  int m_width;
  int m_height;
  std::vector<int> m_weights;
  RetouchRenderer& m_renderer;
};

}  // namespace retouch
