// The rendering stage around the hole: known pixels in the feather mix with the patch by their distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RetouchTestImages.h"
#include "algotest/algorithms/retouch/RetouchRenderer.h"

namespace {

using namespace retouch_test;

// Region 48 x 24 rendered from a 24 x 12 grid: two full-size pixels per downscaled pixel, patch side
// S = 14, feather L = (5 * 48 + 12) / 24 = 10 full-size pixels.
constexpr int W = 48, H = 24, S = 14, L = 10;
constexpr int HoleX0 = 16, HoleX1 = 17;  // two full-height columns to fill
constexpr int Known[3] = {100, 100, 100};
constexpr int Offset[3] = {5, -5, 0};
// The patch: target (8, 3) and source (0, 3) downscaled, full-size x 16..29 and 0..13, rows 6..19.
constexpr int TargetX = 16, SourceX = 0, Top = 6;

int sourceChannel(int x, int y, int k) {
  const int channel[3] = {10 + 5 * x, 20 + 5 * y, 60};
  return channel[k];
}

ImagePtr fixture() {
  return makeImage(W, H, [](int x, int y) {
    if (x >= HoleX0 && x <= HoleX1) return Rgba{0, 0, 0, 0};
    if (x < S) return Rgba{sourceChannel(x, y, 0), sourceChannel(x, y, 1), sourceChannel(x, y, 2), 255};
    return Rgba{Known[0], Known[1], Known[2], 255};
  });
}

// A known pixel with feather alpha a under a patch pixel s of weight u.
int blend(int dst, int s, int a, int u) {
  const int t = ((256 - a) * u) >> 8;
  return (dst * (256 - t) + s * t) >> 8;
}

TEST(FeatherBlend, KnownPixelsNearTheHoleMixWithThePatchByTheirDistance) {
  const ImagePtr region = fixture();
  retouch::RetouchParameters params;
  params.render_field.small_width = W / 2;
  params.render_field.small_height = H / 2;
  params.render_field.rect = {0, 0, W / 2, H / 2};
  image::DColor offset;
  for (int k = 0; k < 3; ++k) offset.c[k] = static_cast<int8_t>(Offset[k]);
  params.render_field.records = {{TargetX / 2.0f, Top / 2.0f, SourceX / 2.0f, Top / 2.0f, offset}};
  sysutils::seedRandom(5);
  retouch::RetouchRenderer renderer(params);
  renderer.processImage(region->getIndexer(), 0, 1);
  ASSERT_EQ(renderer.patchSide(), S);

  // The centre of the patch, six pixels right of the hole (alpha 6 * 255 / 10 = 153) with weight 255:
  // t = (103 * 255) >> 8 = 102, red (100 * 154 + (10 + 5 * 7 + 5) * 102) >> 8 = 80.
  EXPECT_EQ(pixelAt(*region, TargetX + S / 2, Top + S / 2)[0], 80);

  const std::vector<int> weights = retouch::RetouchRenderer::makeWeights(S);
  int feathered = 0, exact = 0;
  for (int i = 0; i < S; ++i) {
    for (int j = 0; j < S; ++j) {
      const int x = TargetX + j, y = Top + i;
      const int distance = x - HoleX1;
      const unsigned char* p = pixelAt(*region, x, y);
      ASSERT_EQ(p[3], 255) << x << "," << y;
      for (int k = 0; k < 3; ++k) {
        const int s = std::clamp(sourceChannel(SourceX + j, y, k) + Offset[k], 0, 255);
        if (distance <= 0) {
          EXPECT_EQ(p[k], s) << "hole pixel " << x << "," << y << " channel " << k;
        } else if (distance >= L) {
          EXPECT_EQ(p[k], Known[k]) << "pixel beyond the feather " << x << "," << y << " channel " << k;
        } else {
          // Middle weights carry a jitter of -10..10, and the blend grows with the weight.
          const int a = distance * 255 / L, u = weights[static_cast<size_t>(i * S + j)];
          const bool jittered = u >= 12 && u <= 243;
          const int low = blend(Known[k], s, a, jittered ? u - 10 : u);
          const int high = blend(Known[k], s, a, jittered ? u + 10 : u);
          EXPECT_GE(p[k], std::min(low, high)) << x << "," << y << " channel " << k << " weight " << u;
          EXPECT_LE(p[k], std::max(low, high)) << x << "," << y << " channel " << k << " weight " << u;
          ++feathered;
          exact += !jittered;
        }
      }
    }
  }
  EXPECT_EQ(feathered, 3 * S * (L - 1));
  EXPECT_GT(exact, 3 * 20);
  // Rows the patch did not reach keep the hole transparent and the known pixels as they were.
  EXPECT_EQ(pixelAt(*region, HoleX0, 2)[3], 0);
  EXPECT_EQ(pixelAt(*region, HoleX1 + 3, 2)[0], Known[0]);
}

}  // namespace
