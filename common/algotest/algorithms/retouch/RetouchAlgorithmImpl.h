// The state of one object-removal run: the downscaled copy, its mask and the patch measures.
#pragma once

#include <cstdint>

#include "algotest/algorithms/retouch/DColor.h"
#include "algotest/algorithms/retouch/RetouchParameters.h"
#include "algotest/algorithms/retouch/TPatch.h"
#include "algotest/algotest/ImageIndexer.h"
#include "algotest/algotest/ImageSelection.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/sysutils/ref_ptr.h"

namespace retouch {

class CPatchSearchTree;

// Bits of the downscaled mask. "Patch" bits describe the 7x7 patch whose top-left corner is the
// pixel; "row" bits are the intermediate one-row windows they are derived from.
enum EMaskBits : uint16_t {
  KMaskUnknown = 0x0001,
  KMaskProhibited = 0x0002,
  KMaskPatchKnown = 0x0004,
  KMaskPatchProhibited = 0x0008,
  KMaskNearProhibited = 0x0020,
  KMaskRowKnown7 = 0x0040,
  KMaskRowProhibited7 = 0x0080,
  KMaskRowNearProhibited = 0x0200,
  KMaskRowKnown15 = 0x0400,
  KMaskContextKnown = 0x0800,
};

// A patch that may be copied: no unknown and no prohibited pixel in it.
inline bool isValidSourceMask(uint16_t value) { return (value & 0x000C) == KMaskPatchKnown; }
// A patch the candidate tree takes: known surroundings and no prohibited pixel nearby.
inline bool isTreeCandidateMask(uint16_t value) { return (value & 0x0820) == KMaskContextKnown; }

// Average colour of a patch, per channel.
struct PatchAverageColor {
  int32_t r = 0;
  int32_t g = 0;
  int32_t b = 0;
};

// One run of the content-aware fill, created on the stack of RetouchAlgorithm::processAllStages:
// downscale the region, classify the downscaled pixels in a mask, solve a patch grid over the hole
// and render it back at full size. The patch measures are the distance service of the candidate
// tree and of the patch search.
class RetouchAlgorithmImpl {
 public:
  explicit RetouchAlgorithmImpl(RetouchParameters& params) : m_params(params) {}

  // The whole run over an RGBA region of a W x H photo; progress is reported within [from, to].
  void processAllStages(algotest::ImageIndexer<unsigned char>& region, int W, int H, float from, float to);

  // The downscale factor for a w x h region of a W x H photo.
  static int chooseDownscaleFactor(int w, int h, int W, int H, int maxDownscale);

  // Stages.
  void processSmallImage(const algotest::ImageIndexer<unsigned char>& small);
  void renderImagePatches(algotest::ImageIndexer<unsigned char>& region);

  // Building the mask, in this order.
  void initDownscaledMask();
  void markUnknownPixelsFromAlpha();
  void markUnknownPixelsFromSelection(const algotest::ImageSelection& selection);
  void markProhibitedPixels();
  void prepareDownscaledMask();

  // Patch measures over the downscaled image.
  PatchAverageColor getPatchAverageColor(int x, int y) const;
  int32_t getPatchSqrColorDistance(image::TPatch a, image::TPatch b, int limit) const;
  int32_t getPatchSqrDistance(image::TPatch a, image::TPatch b, int limit) const;
  int32_t getZoneColorDistanceWithColor(int x0, int y0, image::DColor c0, int x1, int y1, image::DColor c1,
                                        int width, int height) const;
  int32_t getPatchFeature(image::TPatch p, int k) const;
  image::DColor getPatchColorDifference(int x0, int y0, int x1, int y1) const;
  bool isPatchSolid(int x, int y, int threshold) const;
  // The candidate tree over the rectangle (ends included, clipped to the image); the caller owns it.
  CPatchSearchTree* createPatchTree(int x0, int y0, int x1, int y1);

  // Reports progress p of the range 0..1 mapped into the caller's range.
  void reportProgress(float p) const;

  const algotest::ImageIndexer<unsigned char>& small() const { return m_small; }
  const algotest::ImageIndexer<unsigned short>& mask() const { return m_mask_indexer; }
  int smallWidth() const { return m_small.getWidth(); }
  int smallHeight() const { return m_small.getHeight(); }
  int factor() const { return m_factor; }
  RetouchParameters& params() const { return m_params; }

 private:
  friend class RetouchAlgorithmImplTestApi;

  // The full-resolution RGBA region, written in place.
  algotest::ImageIndexer<unsigned char> m_region;
  // The downscaled copy (4 channels, border 32).
  algotest::ImageIndexer<unsigned char> m_small;
  ref_ptr<algotest::PlainImage<unsigned short>> m_mask;
  algotest::ImageIndexer<unsigned short> m_mask_indexer;
  int32_t m_factor = 1;
  float m_progress_from = 0;
  float m_progress_to = 1;
  RetouchParameters& m_params;
};

}  // namespace retouch
