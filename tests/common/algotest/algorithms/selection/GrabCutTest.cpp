// GrabCut passes: neighbour weights, sure labels, progress and two-colour segmentation.
#include "algotest/algorithms/selection/GrabCut.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "ProgressRecorder.h"
#include "SelectionImageFixtures.h"
#include "algotest/algorithms/selection/GCMask.h"
#include "algotest/sysutils/Random.h"

namespace image_algorithm {
namespace {

using image::testing::makeImage;

// Takes the mask by copy, runs grab_cut over the whole image starting from zeroed models, and
// returns the relabelled mask; the models are discarded.
std::vector<unsigned char> runGrabCut(const image::CImage& image, std::vector<unsigned char> mask, int iterations,
                                      int mode = kGrabCutInitWithMask) {
  std::array<double, CGMM::kModelSize> bgd{};
  std::array<double, CGMM::kModelSize> fgd{};
  double* bgdData = bgd.data();
  double* fgdData = fgd.data();
  // grab_cut takes the addresses of the model pointers; here they point at the caller's zeroed
  // arrays.
  grab_cut(&image, mask.data(), 0, 0, image.getWidth(), image.getHeight(), &bgdData, &fgdData, iterations, mode);
  return mask;
}

TEST(GrabCutTest, FlatImageHasZeroBetaAndGammaWeightsAndRegularisedModels) {
  const int width = 5;
  const int height = 4;
  const auto image = makeImage(width, height, [](int, int) -> std::array<unsigned char, 4> { return {90, 60, 30, 255}; });
  // In a flat image every neighbour difference is zero, and beta comes out as 0.
  EXPECT_EQ(calcBeta(image.get()), 0.0);

  std::vector<double> left(width * height), upLeft(width * height), up(width * height), upRight(width * height);
  // With beta 0 each neighbour weight is plain gamma, and the diagonals are divided by sqrt(2); a
  // pixel lacking that neighbour gets 0.
  calcNWeights(image.get(), left.data(), upLeft.data(), up.data(), upRight.data(), 0.0, kGrabCutGamma);
  const double diagonal = kGrabCutGamma / std::sqrt(2.0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int i = y * width + x;
      EXPECT_EQ(left[i], x > 0 ? kGrabCutGamma : 0.0) << x << "," << y;
      EXPECT_EQ(up[i], y > 0 ? kGrabCutGamma : 0.0) << x << "," << y;
      EXPECT_EQ(upLeft[i], x > 0 && y > 0 ? diagonal : 0.0) << x << "," << y;
      // Up-right is missing in the last column as well as in the top row.
      EXPECT_EQ(upRight[i], x < width - 1 && y > 0 ? diagonal : 0.0) << x << "," << y;
    }
  }

  // Index 7 is (2, 1) and 8 is (3, 1) in a 5-wide image; every other pixel except index 0 is
  // probable background.
  std::vector<unsigned char> mask(width * height, GCMask::kProbableBackground);
  mask[7] = GCMask::kSureForeground;
  mask[8] = GCMask::kProbableForeground;
  mask[0] = GCMask::kSureBackground;
  std::array<double, CGMM::kModelSize> bgd{};
  std::array<double, CGMM::kModelSize> fgd{};
  double* models[2] = {bgd.data(), fgd.data()};
  // Zero iterations: the models are fitted from the mask, but no cut is made.
  grab_cut(image.get(), mask.data(), 0, 0, width, height, &models[0], &models[1], 0, kGrabCutInitWithMask);
  for (const auto* model : {&bgd, &fgd}) {
    int components = 0;
    for (int k = 0; k < CGMM::kComponentsCount; ++k) {
      // Weights come first in the model, so a positive entry marks a used component. A single flat
      // colour gives it covariance 0.01 on the diagonal only.
      if ((*model)[k] > 0) {
        ++components;
        for (int i = 0; i < 9; ++i) {
          EXPECT_DOUBLE_EQ((*model)[CGMM::kCovariancesOffset + 9 * k + i], i % 4 == 0 ? 0.01 : 0.0);
        }
      }
    }
    EXPECT_GE(components, 1);
  }
}

// Sure black on the left, sure white on the right, fitted as two flat (tight) mixtures; then one
// near-white pixel inside the white is left to decide. Its colour underflows both densities to 0:
// floored, both sides cost the same finite amount, the flow stays finite and the links to its white
// neighbours put it with the foreground; unfloored, both capacities would be infinite.
TEST(GrabCutTest, AColourNeitherModelExplainsFollowsItsNeighbours) {
  const int width = 8;
  const int height = 6;
  // Index of pixel (6, 3) in the 8-wide image.
  const int odd = 3 * width + 6;
  const auto colourOf = [](int x) -> std::array<unsigned char, 4> {
    return x < 4 ? std::array<unsigned char, 4>{0, 0, 0, 255} : std::array<unsigned char, 4>{255, 255, 255, 255};
  };
  const auto sure = makeImage(width, height, [&](int x, int) { return colourOf(x); });
  std::vector<unsigned char> mask(width * height);
  for (int v = 0; v < width * height; ++v)
    mask[v] = v % width < 4 ? GCMask::kSureBackground : GCMask::kSureForeground;
  std::array<double, CGMM::kModelSize> bgd{};
  std::array<double, CGMM::kModelSize> fgd{};
  double* models[2] = {bgd.data(), fgd.data()};
  CGMM bgdGMM(&models[0]);
  CGMM fgdGMM(&models[1]);
  // Fits black into the background model and white into the foreground model, both from sure
  // labels.
  initGMMs(sure.get(), mask.data(), bgdGMM, fgdGMM);

  const auto image = makeImage(width, height, [&](int x, int y) {
    return x == 6 && y == 3 ? std::array<unsigned char, 4>{250, 250, 250, 255} : colourOf(x);
  });
  // Only this pixel is probable, so it is the only one the cut may relabel.
  mask[odd] = GCMask::kProbableBackground;
  const size_t count = static_cast<size_t>(width * height);
  std::vector<double> left(count), upLeft(count), up(count), upRight(count);
  // Beta is taken from the image that holds the near-white pixel, so its links to its white
  // neighbours are strong.
  calcNWeights(image.get(), left.data(), upLeft.data(), up.data(), upRight.data(), calcBeta(image.get()),
               kGrabCutGamma);
  GCGraph<double> graph;
  constructGCGraph(image.get(), mask.data(), bgdGMM, fgdGMM, kGrabCutLambda, left.data(), upLeft.data(), up.data(),
                   upRight.data(), graph);
  EXPECT_TRUE(std::isfinite(graph.maxFlow()));
  EXPECT_TRUE(graph.inSourceSegment(odd)) << "the pixel joins its foreground neighbours";
}

TEST(GrabCutTest, BetaIsTheInverseOfTwiceTheMeanSquaredNeighbourDifference) {
  // A 2 x 2 image: pairs left (2), up (2), up-left (1), up-right (1) = 4 * 4 - 6 - 6 + 2 = 6.
  const auto image = makeImage(2, 2, [](int x, int y) -> std::array<unsigned char, 4> {
    return {static_cast<unsigned char>(x * 10), static_cast<unsigned char>(y * 20), 0, 255};
  });
  // The pairs: left 2 x 10^2 = 200, up 2 x 20^2 = 800, and up-left and up-right each 10^2 + 20^2 =
  // 500, giving 2000. So beta = 1 / (2 * 2000 / 6) = 0.0015.
  const double sum = 2 * 100 + 2 * 400 + (100 + 400) + (100 + 400);
  EXPECT_DOUBLE_EQ(calcBeta(image.get()), 1.0 / (2 * sum / 6));
}

TEST(GrabCutTest, OnlySureLabelsComeBackUnchanged) {
  const auto image = makeImage(12, 9, [](int x, int y) -> std::array<unsigned char, 4> {
    return {static_cast<unsigned char>(x * 20), static_cast<unsigned char>(y * 25), static_cast<unsigned char>(x * y), 255};
  });
  std::vector<unsigned char> mask(12 * 9);
  for (size_t i = 0; i < mask.size(); ++i) {
    // Every label is sure, either foreground or background, so two iterations may change nothing.
    mask[i] = (i * 7 % 5 < 2) ? GCMask::kSureForeground : GCMask::kSureBackground;
  }
  EXPECT_EQ(runGrabCut(*image, mask, 2), mask);
}

TEST(GrabCutTest, AMaskWithAnEmptyClassIsNotSegmented) {
  // Two colours, so that a cut against an empty (zero-density) class would flip labels.
  const auto image = makeImage(10, 8, [](int x, int) -> std::array<unsigned char, 4> {
    return x < 5 ? std::array<unsigned char, 4>{20, 20, 20, 255} : std::array<unsigned char, 4>{230, 230, 230, 255};
  });
  // Each pass fills the mask with one probable class and one sure pixel of the same side, leaving
  // the other class empty.
  for (const unsigned char only : {GCMask::kProbableBackground, GCMask::kProbableForeground}) {
    std::vector<unsigned char> mask(80, only);
    mask[0] = only == GCMask::kProbableBackground ? GCMask::kSureBackground : GCMask::kSureForeground;
    // The recorder collects progress reports; none at all shows the segmentation never ran.
    testing::ProgressRecorder progress;
    EXPECT_EQ(runGrabCut(*image, mask, 1), mask) << "only label " << int{only};
    EXPECT_TRUE(progress.reported().empty()) << "the segmentation is skipped";
  }
}

TEST(GrabCutTest, ProbableLabelsFollowTheColoursAndSureLabelsStay) {
  // A dark square on a light, slightly noisy background; the probable region covers the square and
  // a frame of background around it.
  sysutils::seedRandom(3);
  // The fixed seed makes the noise, 0..7 added to one channel, the same on every run.
  const auto image = makeImage(40, 30, [](int x, int y) -> std::array<unsigned char, 4> {
    const bool object = x >= 15 && x < 25 && y >= 10 && y < 20;
    const unsigned char noise = static_cast<unsigned char>(sysutils::random() % 8);
    return object ? std::array<unsigned char, 4>{static_cast<unsigned char>(30 + noise), 40, 50, 255}
                  : std::array<unsigned char, 4>{200, static_cast<unsigned char>(210 + noise), 190, 255};
  });
  // The probable region x 10..29, y 5..24 frames the 10 x 10 square at 15..24 by 10..19 with 5
  // background pixels on each side.
  std::vector<unsigned char> mask(40 * 30, GCMask::kSureBackground);
  for (int y = 5; y < 25; ++y) {
    for (int x = 10; x < 30; ++x) {
      mask[y * 40 + x] = GCMask::kProbableForeground;
    }
  }
  // A single sure-foreground pixel at the square's centre.
  mask[15 * 40 + 20] = GCMask::kSureForeground;
  const std::vector<unsigned char> result = runGrabCut(*image, mask, 1);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const unsigned char before = mask[y * 40 + x];
      const unsigned char after = result[y * 40 + x];
      if (before == GCMask::kSureBackground || before == GCMask::kSureForeground) {
        EXPECT_EQ(after, before) << x << "," << y;
      } else {
        const bool object = x >= 15 && x < 25 && y >= 10 && y < 20;
        // After one iteration every probable pixel takes the label its colour matches.
        EXPECT_EQ(after, object ? GCMask::kProbableForeground : GCMask::kProbableBackground) << x << "," << y;
      }
    }
  }
}

TEST(GrabCutTest, ReportsItsProgressMarksPerPass) {
  const auto image = makeImage(6, 6, [](int x, int y) -> std::array<unsigned char, 4> {
    return {static_cast<unsigned char>(x * 40), static_cast<unsigned char>(y * 40), 0, 255};
  });
  std::vector<unsigned char> mask(36, GCMask::kSureBackground);
  // Indices 14 and 15 are (2, 2) and (3, 2).
  mask[14] = GCMask::kProbableForeground;
  mask[15] = GCMask::kSureForeground;
  testing::ProgressRecorder recorder;
  runGrabCut(*image, mask, 2);
  // 0.05 and 0.1 are reported once; then each of the two iterations reports 0.12, 0.15 and 0.18.
  EXPECT_EQ(recorder.reported(), (std::vector<double>{0.05, 0.1, 0.12, 0.15, 0.18, 0.12, 0.15, 0.18}));
}

TEST(GrabCutTest, OnlyTheFittingModesFitTheModelsFromTheMask) {
  const auto image = makeImage(6, 6, [](int x, int) -> std::array<unsigned char, 4> {
    return {static_cast<unsigned char>(x * 40), 0, 0, 255};
  });
  std::vector<unsigned char> mask(36, GCMask::kSureBackground);
  mask[3] = GCMask::kSureForeground;
  for (int mode : {0, 5, 6}) {
    double* bgd = nullptr;
    double* fgd = nullptr;
    // Null model pointers make grab_cut allocate the models; the test then frees them as arrays.
    grab_cut(image.get(), mask.data(), 0, 0, 6, 6, &bgd, &fgd, 0, mode);
    const std::unique_ptr<double[]> bgdOwner(bgd);
    const std::unique_ptr<double[]> fgdOwner(fgd);
    double weights = 0;
    for (int k = 0; k < CGMM::kComponentsCount; ++k) {
      weights += fgd[k];
    }
    // The foreground weights sum to 1 once the model is fitted from the mask: mode 0 leaves them
    // at zero, while modes 5 and 6 fit them.
    EXPECT_DOUBLE_EQ(weights, mode == 0 ? 0.0 : 1.0) << "mode " << mode;
  }
}

}  // namespace
}  // namespace image_algorithm
