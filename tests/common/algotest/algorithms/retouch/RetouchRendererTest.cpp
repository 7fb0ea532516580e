// The full-size renderer: patch side, weights, blending, the feather ramp and the split line.
#include "algotest/algorithms/retouch/RetouchRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "RetouchRendererTestApi.h"
#include "RetouchTestImages.h"
#include "algotest/algorithms/retouch/ScaledPatchRenderer.h"

namespace {

using namespace retouch_test;
using retouch::RetouchRenderer;
using retouch::RetouchRendererTestApi;

// Members are built in declaration order. image and params therefore exist before renderer is
// constructed from params and then bound to image's indexer.
struct BoundRenderer {
  BoundRenderer(const ImagePtr& region, int smallWidth, int smallHeight) : image(region), renderer(params) {
    RetouchRendererTestApi::bind(renderer, image->getIndexer(), smallWidth, smallHeight);
  }
  ImagePtr image;
  retouch::RetouchParameters params;
  RetouchRenderer renderer;
};

// Channel 3 of the four-byte pixel is the alpha, which the renderer uses to record coverage.
int alphaAt(Image& image, int x, int y) { return pixelAt(image, x, y)[3]; }

TEST(RetouchRenderer, ThePatchSideIsSevenDownscaledPixelsRounded) {
  // Here both axes give 42, so the maximum in the patch-side formula decides nothing.
  BoundRenderer bound(flatImage(4000, 30, {0, 0, 0, 255}), 667, 5);
  // max((28000 + 333) / 667, (210 + 2) / 5) = max(42, 42)
  EXPECT_EQ(bound.renderer.patchSide(), 42);
}

TEST(RetouchRenderer, WeightsFallFromTheCentreToOneAtTheCorners) {
  const std::vector<int> weights = RetouchRenderer::makeWeights(35);
  // With side 35, index 17 is the middle row and column, so 17 * 35 + 17 is the centre pixel.
  EXPECT_EQ(weights[17 * 35 + 17], 255);
  EXPECT_EQ(weights[0], 1);
  EXPECT_EQ(weights[35 * 35 - 1], 1);
  // c = 306: one step right of the centre gives (306 - 1) * 255 / 306.
  EXPECT_EQ(weights[17 * 35 + 18], 254);
  // For a one-pixel patch, the single value is the corner value 1, not the centre's 255.
  EXPECT_EQ(RetouchRenderer::makeWeights(1), std::vector<int>{1});
}

// dst is an RGBA pixel, src an RGB patch pixel and color a signed per-channel offset. weight is
// the patch weight that becomes the alpha of an uncovered pixel.
struct BlendCase {
  const char* name;
  int dst[4];
  int src[3];
  int color[3];
  int weight;
  int expected[4];
};

void PrintTo(const BlendCase& c, std::ostream* out) { *out << c.name; }

class PixelCopyBlend : public testing::TestWithParam<BlendCase> {};

TEST_P(PixelCopyBlend, BlendsByTheUncoveredShareOfThePixel) {
  const BlendCase& c = GetParam();
  // src is four bytes wide with the fourth zeroed, while the case sets only three.
  unsigned char dst[4], src[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) dst[k] = static_cast<unsigned char>(c.dst[k]);
  for (int k = 0; k < 3; ++k) src[k] = static_cast<unsigned char>(c.src[k]);
  image::DColor color;
  // The offsets are stored as int8_t, so a case's color values must lie in -128..127.
  for (int k = 0; k < 3; ++k) color.c[k] = static_cast<int8_t>(c.color[k]);
  RetouchRenderer::pixel_copy_blend(dst, src, color, c.weight);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(dst[k], c.expected[k]) << "channel " << k;
}

// In UncoveredTakesThePatch, 230 + 40 = 270 is held at 255 and 5 - 10 = -5 is held at 0. The alpha
// of 0 is replaced by the weight 77.
INSTANTIATE_TEST_SUITE_P(
    Cases, PixelCopyBlend,
    testing::Values(BlendCase{"UncoveredTakesThePatch", {9, 9, 9, 0}, {230, 5, 5}, {40, 0, -10}, 77, {255, 5, 0, 77}},
                    BlendCase{"OpaqueIsNeverChanged", {9, 9, 9, 255}, {200, 200, 200}, {0, 0, 0}, 255, {9, 9, 9, 255}},
                    // t = (128 * 255) >> 8 = 127: (100 * 129 + 200 * 127) >> 8 = 149.
                    BlendCase{"HalfCoveredMixes", {100, 0, 50, 128}, {200, 0, 50}, {0, 0, 0}, 255, {149, 0, 50, 128}}),
    [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

// Draws one patch with a constant weight onto uncovered pixels, where the alpha keeps the weight.
std::set<int> weightsDrawn(int weight) {
  // A 40x40 region over 20x20 downscaled pixels gives side (280 + 10) / 20 = 14. A record target
  // of (2, 2) then lands at full-size (4, 4), where the loops below start.
  BoundRenderer bound(flatImage(40, 40, {0, 0, 0, 0}), 20, 20);
  const int side = bound.renderer.patchSide();
  retouch::ScaledPatchRenderer renderer(bound.renderer, std::vector<int>(static_cast<size_t>(side * side), weight));
  renderer.renderPatch(retouch::PatchRenderRecord{2, 2, 10, 10, {}});
  std::set<int> drawn;
  for (int y = 4; y < 4 + side; ++y)
    for (int x = 4; x < 4 + side; ++x) drawn.insert(alphaAt(*bound.image, x, y));
  return drawn;
}

TEST(ScaledPatchRenderer, OnlyMiddleWeightsAreJittered) {
  // Weights 11 and 244 come back exactly. Weights 12 and 243 must show more than five distinct
  // alphas, all within 10 of the weight.
  EXPECT_EQ(weightsDrawn(11), std::set<int>{11});
  EXPECT_EQ(weightsDrawn(244), std::set<int>{244});
  for (int weight : {12, 243}) {
    const std::set<int> drawn = weightsDrawn(weight);
    EXPECT_GT(drawn.size(), 5u) << weight;
    EXPECT_GE(*drawn.begin(), weight - 10);
    EXPECT_LE(*drawn.rbegin(), weight + 10);
  }
}

TEST(ScaledPatchRenderer, TheKeptSideOfTheSplitLineIsNeverDrawn) {
  // With factor 2 the patch side is (420 + 15) / 30 = 14.
  BoundRenderer bound(flatImage(60, 60, {0, 0, 0, 0}), 30, 30);
  retouch::ScaledPatchRenderer renderer(bound.renderer, RetouchRenderer::makeWeights(bound.renderer.patchSide()));
  algotest::Line line({0, 10}, {100, 10});
  // The line is given in downscaled coordinates. Patch targets at y 4, 6, …, 14 straddle it at y
  // 10, so rows above it stay empty only if the kept side is cut from every patch.
  for (float y = 4; y <= 14; y += 2) renderer.renderPatch(retouch::PatchRenderRecord{5, y, 20, 20, {}}, line, false);
  // Full-size rows above round(10 * 2) = 20 stay uncovered.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(alphaAt(*bound.image, x, y), 0) << x << "," << y;
  // (16, 24) lies below the line. It is inside the patch targeted at downscaled (5, 10), which
  // covers full-size x 10..23 and y 20..33.
  EXPECT_GT(alphaAt(*bound.image, 16, 24), 0);
}

// A 25x24 region over 4x4 downscaled pixels has a 44-pixel patch side, wider than the region: a
// source near the right and bottom edges repeats its last column and row rather than reading the
// next row's pixels or past the last row.
TEST(ScaledPatchRenderer, ASourceAtTheEdgeRepeatsItsLastColumnAndRow) {
  const ImagePtr region = makeImage(25, 24, [](int x, int y) {
    // Red and green hold 8 times the full-size x and y, so each output pixel shows which source
    // pixel it came from. Alpha 0 leaves every pixel uncovered.
    return Rgba{8 * x, 8 * y, 50, 0};
  });
  BoundRenderer bound(region, 4, 4);
  const int side = bound.renderer.patchSide();
  // (7 * 25 + 2) / 4 = 44 is larger than (7 * 24 + 2) / 4 = 42.
  ASSERT_EQ(side, 44);
  retouch::ScaledPatchRenderer renderer(bound.renderer, std::vector<int>(static_cast<size_t>(side * side), 255));
  // Source (2, 2) starts at full-size (13, 12); the target covers the whole region.
  renderer.renderPatch(retouch::PatchRenderRecord{0, 0, 2, 2, {}});
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 25; ++x) {
      const unsigned char* p = pixelAt(*region, x, y);
      // Target x 20 would read source column 33. It instead repeats column 24, giving 8 * 24 =
      // 192.
      ASSERT_EQ(p[0], 8 * std::min(13 + x, 24)) << x << "," << y;
      ASSERT_EQ(p[1], 8 * std::min(12 + y, 23)) << x << "," << y;
    }
  }
}

TEST(RetouchRenderer, TheFeatherRisesWithTheDistanceToTheHole) {
  // W / w = 2: L = (5 * 100 + 25) / 50 = 10 full-size pixels.
  const ImagePtr region = flatImage(100, 40, {50, 50, 50, 255});
  // A one-pixel-wide column at x 40, the full height, is set to alpha 0 and becomes the hole.
  markBox(*region, 40, 0, 41, 40);
  BoundRenderer bound(region, 50, 20);
  // The bounds span the whole 50x20 downscaled image.
  ASSERT_TRUE(bound.renderer.PrepareAlphaForRenderSL(0, 49, 0, 19));
  EXPECT_EQ(alphaAt(*region, 40, 20), 0);
  for (int d = 1; d < 10; ++d) {
    // At d = 3 the alpha is 765 / 10 = 76. Pixels on both sides of the hole follow the same ramp.
    EXPECT_EQ(alphaAt(*region, 40 + d, 20), d * 255 / 10) << d;
    EXPECT_EQ(alphaAt(*region, 40 - d, 20), d * 255 / 10) << d;
  }
  // 15 and 35 pixels from the hole are past the 10-pixel ramp, so these pixels stay fully opaque.
  EXPECT_EQ(alphaAt(*region, 55, 20), 255);
  EXPECT_EQ(alphaAt(*region, 5, 20), 255);
}

TEST(RetouchRenderer, TheFeatherIsRoundAroundASinglePixel) {
  const ImagePtr region = flatImage(100, 100, {50, 50, 50, 255});
  markBox(*region, 50, 50, 51, 51);
  BoundRenderer bound(region, 50, 50);
  ASSERT_TRUE(bound.renderer.PrepareAlphaForRenderSL(0, 49, 0, 49));
  // Six pixels away along a diagonal (distance 8.5) rises like 8 or 9 pixels along a row.
  const int diagonal = alphaAt(*region, 56, 56);
  EXPECT_GE(diagonal, 8 * 255 / 10);
  EXPECT_LE(diagonal, 9 * 255 / 10);
  // Three pixels straight down gets the same value as three along a row: 76.
  EXPECT_EQ(alphaAt(*region, 50, 53), 3 * 255 / 10);
}

TEST(RetouchRenderer, SelectionRunsStartUnknownEvenWhereOpaque) {
  BoundRenderer bound(flatImage(30, 10, {0, 0, 0, 255}), 15, 5);
  algotest::ImageSelection selection;
  selection.setImageHeight(20);
  // The run on row 2 starts at -5 and the one on row 4 ends at 40, outside the 30-pixel row. The
  // expected alphas show both clipped to x 0..3 and 28..29.
  selection.addRegion(2, -5, 3);
  selection.addRegion(4, 28, 40);
  bound.renderer.PrepareAlphaFromImageSelection(selection);
  for (int x = 0; x < 30; ++x) {
    // Every pixel outside the runs must read 255, the image's starting alpha.
    EXPECT_EQ(alphaAt(*bound.image, x, 2), x <= 3 ? 0 : 255) << x;
    EXPECT_EQ(alphaAt(*bound.image, x, 4), x >= 28 ? 0 : 255) << x;
  }
}

TEST(RetouchRenderer, OpaqueAndClearedCellsEndTheStage) {
  BoundRenderer bound(flatImage(40, 40, {0, 0, 0, 7}), 20, 20);
  pixelAt(*bound.image, 3, 3)[3] = 0;
  // setOpaqueSL lifts a partial alpha of 7 to 255 but leaves the cleared pixel at 0.
  bound.renderer.setOpaqueSL(0, 19, 0, 19);
  EXPECT_EQ(alphaAt(*bound.image, 10, 10), 255);
  EXPECT_EQ(alphaAt(*bound.image, 3, 3), 0);
  bound.renderer.ClearPatches({image::TPatch(15, 15)}, {});
  // Cell (15, 15) covers full-size pixels 30.. for 14 pixels, cut at the edge.
  EXPECT_EQ(alphaAt(*bound.image, 30, 30), 0);
  EXPECT_EQ(alphaAt(*bound.image, 39, 39), 0);
  EXPECT_EQ(alphaAt(*bound.image, 29, 30), 255);
}

}  // namespace
