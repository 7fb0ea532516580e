// A fill continues a repeating texture better than the flat colour of the pixels around the hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "RetouchTestImages.h"
#include "algotest/algorithms/retouch/RetouchAlgorithm.h"

namespace {

using namespace retouch_test;

// Ring around the hole the flat reference takes its colour from.
constexpr int KRingWidth = 10;

// A tile of period x period random colours repeated over the image.
ImagePtr tiledNoise(int width, int height, int period) {
  // Reseeding here makes both calls to make() build the same tile. The original and the result are
  // therefore identical before the hole is marked.
  sysutils::seedRandom(77);
  std::vector<Rgba> tile(static_cast<size_t>(period * period));
  for (Rgba& c : tile) c = {sysutils::random() % 256, sysutils::random() % 256, sysutils::random() % 256, 255};
  return makeImage(width, height, [&tile, period](int x, int y) {
    // The tile repeats with the period on both axes, so pixel (x, y) takes tile cell (x mod
    // period, y mod period).
    return tile[static_cast<size_t>((y % period) * period + x % period)];
  });
}

// width and height are the region that is processed. photoWidth and photoHeight are the photo size
// passed with it. factor is the downscale the run must choose.
struct TextureCase {
  const char* name;
  bool noise;  // tiled noise, else stripes and dots
  int width, height, photoWidth, photoHeight;
  int period;
  int x0, y0, x1, y1;  // the hole, ends excluded
  int factor;
};

void PrintTo(const TextureCase& c, std::ostream* out) { *out << c.name; }

// Mean absolute difference per colour channel between `image` and `fill` over the hole.
template <class Fill>
double meanErrorInHole(Image& image, const TextureCase& c, Fill fill) {
  // The sum is at most 255 per channel times three channels times the hole's area.
  long sum = 0;
  for (int y = c.y0; y < c.y1; ++y)
    for (int x = c.x0; x < c.x1; ++x)
      for (int k = 0; k < 3; ++k) sum += std::abs(pixelAt(image, x, y)[k] - fill(x, y, k));
  // Dividing by three channels times the hole's area gives the mean per channel.
  // StripesAtFactorTwo has a 50x50 hole, so 7500 values.
  return static_cast<double>(sum) / (3.0 * (c.x1 - c.x0) * (c.y1 - c.y0));
}

class TextureContinuation : public testing::TestWithParam<TextureCase> {};

TEST_P(TextureContinuation, BeatsAFlatFillWithTheRingsMeanColour) {
  const TextureCase& c = GetParam();
  // Both generators are deterministic for a fixed case, so calling make twice yields two equal
  // images.
  const auto make = [&c] {
    return c.noise ? tiledNoise(c.width, c.height, c.period) : periodicImage(c.width, c.height, c.period);
  };
  const ImagePtr original = make();
  const ImagePtr result = make();
  markBox(*result, c.x0, c.y0, c.x1, c.y1);

  double ringMean[3] = {0, 0, 0};
  int ringPixels = 0;
  // The ring is clipped to the image and skips the hole itself. It is read from the original
  // image, not the marked one.
  for (int y = std::max(c.y0 - KRingWidth, 0); y < std::min(c.y1 + KRingWidth, c.height); ++y) {
    for (int x = std::max(c.x0 - KRingWidth, 0); x < std::min(c.x1 + KRingWidth, c.width); ++x) {
      if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1) continue;
      for (int k = 0; k < 3; ++k) ringMean[k] += pixelAt(*original, x, y)[k];
      ++ringPixels;
    }
  }
  for (double& m : ringMean) m /= ringPixels;

  retouch::RetouchAlgorithm algorithm;
  retouch::RetouchParameters params;
  params.max_downscale = 20;
  // A fixed seed makes the run's random choices repeat from one test run to the next.
  sysutils::seedRandom(9);
  algotest::ImageIndexer<unsigned char> region = result->getIndexer();
  algorithm.processAllStages(region, c.photoWidth, c.photoHeight, 0, 1, params);
  // params.factor is read back after the run; it is the downscale the algorithm used for this
  // photo size.
  ASSERT_EQ(params.factor, c.factor);
  // These checks keep the case consistent: the period and the region size are whole multiples of
  // that factor.
  ASSERT_EQ(c.period % c.factor, 0);
  ASSERT_EQ(c.width % c.factor, 0);
  ASSERT_EQ(c.height % c.factor, 0);

  const double fillError =
      meanErrorInHole(*result, c, [&original](int x, int y, int k) { return pixelAt(*original, x, y)[k]; });
  // The flat reference fills the hole with the ring's mean colour, rounded per channel, and
  // measures it against the same original pixels.
  const double flatError = meanErrorInHole(*original, c, [&ringMean](int, int, int k) {
    return static_cast<int>(std::lround(ringMean[k]));
  });
  std::printf("%s: mean error of the fill %.2f, of the flat ring colour %.2f\n", c.name, fillError, flatError);
  // The fill passes only if its error is strictly below the flat error. Both values are printed so
  // margins can be compared between cases.
  EXPECT_LT(fillError, flatError);
}

INSTANTIATE_TEST_SUITE_P(
    Textures, TextureContinuation,
    testing::Values(TextureCase{"StripesAtFactorTwo", false, 320, 240, 320, 240, 16, 130, 90, 180, 140, 2},
                    TextureCase{"NoiseTileAtFactorTwo", true, 320, 240, 320, 240, 8, 130, 90, 180, 140, 2},
                    TextureCase{"StripesAtFactorFour", false, 396, 296, 4000, 3000, 24, 140, 100, 240, 190, 4},
                    TextureCase{"NoiseTileAtFactorFour", true, 396, 296, 4000, 3000, 12, 140, 100, 240, 190, 4},
                    TextureCase{"NoiseTileAtFactorSix", true, 996, 798, 4000, 3000, 18, 400, 300, 580, 470, 6}),
    [](const testing::TestParamInfo<TextureCase>& info) { return std::string(info.param.name); });

}  // namespace
