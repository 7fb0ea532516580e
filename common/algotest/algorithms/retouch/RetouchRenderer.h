// Rendering the solved patch grid onto the full-resolution region.
#pragma once

#include <cstdint>
#include <vector>

#include "algotest/algorithms/retouch/PatchRenderField.h"
#include "algotest/algorithms/retouch/PatchRenderer.h"
#include "algotest/algorithms/retouch/RetouchParameters.h"
#include "algotest/algorithms/retouch/TPatch.h"
#include "algotest/algotest/ImageIndexer.h"
#include "algotest/algotest/ImageRect.h"
#include "algotest/algotest/ImageSelection.h"
#include "algotest/algotest/Line.h"

namespace retouch {

// The last stage of a removal run. Each 7x7 downscaled patch becomes an S x S block of full-size
// pixels copied from the scaled source position and blended with a radial weight, so overlapping
// patches merge; the region's alpha is first turned into a feather ramp around the hole so that
// patches fade into the known pixels near it. During rendering alpha 0 marks a pixel not yet
// covered, 255 a pixel patches must not change, and values between feather levels or the weight of
// the first patch that covered the pixel.
class RetouchRenderer {
 public:
  explicit RetouchRenderer(RetouchParameters& params) : m_params(params) {}

  // The whole stage over the RGBA region, with the parameters' render field; the two progress values
  // are not used (the renderer reports its own).
  void processImage(const algotest::ImageIndexer<unsigned char>& region, float, float);

  void RenderPatches(const std::vector<PatchRenderRecord>& records, const algotest::ImageRect& rect);
  void RenderPatches(const std::vector<PatchRenderRecord>& records, const algotest::ImageRect& rect, int splitCount,
                     algotest::Line& line, bool side);
  void RenderPatches(const std::vector<PatchRenderRecord>& records, const algotest::ImageRect& rect,
                     PatchRenderer& renderer);
  void RenderPatches(const std::vector<PatchRenderRecord>& records, const algotest::ImageRect& rect,
                     PatchRenderer& renderer, int splitCount, algotest::Line& line, bool side);
  void ClearPatches(const std::vector<image::TPatch>& cells, const algotest::ImageRect& rect);

  static void pixel_copy_blend(unsigned char* dst, const unsigned char* src, image::DColor color, int weight);
  // Rectangles in downscaled pixels, ends included. The alpha preparation answers false when the
  // run was cancelled before it finished.
  bool PrepareAlphaForRenderSL(int x0, int x1, int y0, int y1);
  void setOpaqueSL(int x0, int x1, int y0, int y1);
  void PrepareAlphaFromImageSelection(const algotest::ImageSelection& selection);

  // The S x S weights of a scaled patch: 255 at the centre falling quadratically to 1.
  static std::vector<int> makeWeights(int side);

  const algotest::ImageIndexer<unsigned char>& image() const { return m_image; }
  int width() const { return m_image.getWidth(); }
  int height() const { return m_image.getHeight(); }
  int patchSide() const { return m_patch_w; }
  // Downscaled coordinates to full-size pixels (to nearest, halves away from zero).
  int toFullX(float u) const;
  int toFullY(float v) const;

 private:
  friend class RetouchRendererTestApi;

  bool shouldTerminate() const;
  void reportProgress(float p) const;
  // Progress and cancel check after record i of n; false when the run was cancelled.
  bool checkpoint(size_t i, size_t n) const;

  RetouchParameters& m_params;
  int32_t m_patch_w = 0;
  int32_t m_patch_h = 0;
  algotest::ImageIndexer<unsigned char> m_image;
  int32_t m_small_w = 0;
  int32_t m_small_h = 0;
};

}  // namespace retouch
