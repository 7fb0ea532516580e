// Object removal end to end: the factor, the parameters, progress, and masked checks of the fill.
#include "algotest/algorithms/retouch/RetouchAlgorithm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "RetouchTestImages.h"
#include "algotest/algorithms/retouch/RetouchAlgorithmImpl.h"

namespace {

using namespace retouch_test;
using retouch::RetouchAlgorithmImpl;

struct FactorCase {
  const char* name;
  int w, h, W, H, maxDownscale, expected;
};

void PrintTo(const FactorCase& c, std::ostream* out) { *out << c.name; }

class DownscaleFactor : public testing::TestWithParam<FactorCase> {};

TEST_P(DownscaleFactor, FollowsTheRegionOrThePhoto) {
  const FactorCase& c = GetParam();
  EXPECT_EQ(RetouchAlgorithmImpl::chooseDownscaleFactor(c.w, c.h, c.W, c.H, c.maxDownscale), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownscaleFactor,
    testing::Values(FactorCase{"SmallRegionJudgedBySevenTimesItsSize", 300, 200, 4000, 3000, 20, 4},
                    FactorCase{"LargeRegionJudgedByThePhoto", 1000, 800, 4000, 3000, 20, 6},
                    FactorCase{"WholeSmallPhoto", 640, 480, 640, 480, 20, 2},
                    FactorCase{"LimitedByTheMaximum", 1000, 800, 4000, 3000, 3, 3},
                    FactorCase{"FullResolution", 1000, 800, 4000, 3000, 1, 1},
                    FactorCase{"ZeroMaximumRunsAtFullResolution", 10, 10, 4000, 3000, 0, 1}),
    [](const testing::TestParamInfo<FactorCase>& info) { return std::string(info.param.name); });

TEST(RetouchAlgorithm, NamesAndParameterSets) {
  std::unique_ptr<retouch::RetouchAlgorithm> algorithm(retouch::createRetouchAlgorithm());
  EXPECT_EQ(algorithm->getName(), "Retouch Algorithm");
  EXPECT_EQ(algorithm->getDescription(), "Algorithm for content-aware fill of transparent areas");
  std::unique_ptr<retouch::RetouchParameters> params(
      static_cast<retouch::RetouchParameters*>(algorithm->createParameters()));
  EXPECT_STREQ(params->getName(), "RetouchParameters");
  EXPECT_EQ(params->max_downscale, 1);
  EXPECT_EQ(params->max_threads, 8);
  EXPECT_TRUE(params->use_alpha);
  params->setDefaults();
  EXPECT_EQ(params->max_downscale, 20);
  EXPECT_EQ(params->max_threads, 4);
  EXPECT_FALSE(params->use_line_split);
  EXPECT_EQ(params->getParameterDescriptor(0)->getName(), "max_downscale");
  EXPECT_EQ(params->getParameterDescriptor(3)->getName(), "use_line_split");

  retouch::RetouchBySelectionParameters bySelection;
  EXPECT_STREQ(bySelection.getName(), "RetouchBySelection");
  EXPECT_EQ(bySelection.getParameterDescriptor(0)->getName(), "image_selection");
  EXPECT_EQ(bySelection.getParameterDescriptor(1)->getName(), "max_downscale");
}

class RecordingController : public retouch::AlgorithmController {
 public:
  explicit RecordingController(int cancelAtCheck = -1) : m_cancel_at(cancelAtCheck) {}
  bool shouldTerminate() override { return m_cancel_at >= 0 && m_checks++ >= m_cancel_at; }
  void notifyProgress(float p) override { progress.push_back(p); }
  std::vector<float> progress;

 private:
  int m_cancel_at;
  int m_checks = 0;
};

// The outcome of one run, compared with the photo before the mark.
struct FillCheck {
  int changedWhereUntouchable = 0;
  int opaqueMissing = 0;
  double meanErrorInHole = 0;
  int maxErrorInHole = 0;
};

// The pixels whose colour a run must leave bit-identical: those at least L full-size pixels from
// every marked pixel (alpha below 250 in `marked`), L being five downscaled pixels, and those
// outside the patch grid grown by ten downscaled pixels.
std::vector<bool> untouchablePixels(Image& marked, const retouch::PatchRenderField& field) {
  const int W = marked.getWidth();
  const int H = marked.getHeight();
  const int w = field.small_width;
  const int L = std::min(100, (5 * W + w / 2) / w);
  std::vector<bool> untouchable(static_cast<size_t>(W * H), true);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (pixelAt(marked, x, y)[3] < 250)
        for (int py = std::max(y - L + 1, 0); py < std::min(y + L, H); ++py)
          for (int px = std::max(x - L + 1, 0); px < std::min(x + L, W); ++px)
            if ((px - x) * (px - x) + (py - y) * (py - y) < L * L) untouchable[static_cast<size_t>(py * W + px)] = false;
  const double gx = static_cast<double>(W) / w;
  const double gy = static_cast<double>(H) / field.small_height;
  const long left = std::lround((field.rect.x - 10) * gx);
  const long right = std::lround((field.rect.x + field.rect.width + 10) * gx);
  const long top = std::lround((field.rect.y - 10) * gy);
  const long bottom = std::lround((field.rect.y + field.rect.height + 10) * gy);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (x < left || x > right || y < top || y > bottom) untouchable[static_cast<size_t>(y * W + x)] = true;
  return untouchable;
}

// hole: pixels with alpha 0 in `marked`.
FillCheck compare(Image& original, Image& marked, Image& result, const retouch::PatchRenderField& field) {
  const int w = original.getWidth();
  const int h = original.getHeight();
  const std::vector<bool> untouchable = untouchablePixels(marked, field);
  FillCheck check;
  long errorSum = 0;
  int holePixels = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* o = pixelAt(original, x, y);
      const unsigned char* r = pixelAt(result, x, y);
      if (untouchable[static_cast<size_t>(y * w + x)]) {
        for (int k = 0; k < 3; ++k) check.changedWhereUntouchable += o[k] != r[k];
      } else if (pixelAt(marked, x, y)[3] == 0) {
        ++holePixels;
        for (int k = 0; k < 3; ++k) {
          const int e = std::abs(o[k] - r[k]);
          errorSum += e;
          check.maxErrorInHole = std::max(check.maxErrorInHole, e);
        }
        check.opaqueMissing += r[3] != 255;
      }
    }
  }
  check.meanErrorInHole = holePixels ? static_cast<double>(errorSum) / (3.0 * holePixels) : 0;
  return check;
}

struct FillCase {
  const char* name;
  ImagePtr (*make)();
  int x0, y0, x1, y1;
  int maxDownscale;
  double meanErrorLimit;
  // The largest error of any pixel in the hole. Where a periodic texture continues exactly, a source
  // one downscaled pixel off moves its stripes and dots by tens of levels; 255 where single pixels
  // may differ widely by design (gradients copy their sources' level, odd sizes move a dot's edge
  // row by a full-size pixel).
  int largestErrorLimit;
  // The photo the region was cut from, when larger than the region: it steers the factor.
  int photoWidth = 0, photoHeight = 0;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

ImagePtr gradient() { return gradientImage(320, 240); }
ImagePtr stripes() { return periodicImage(320, 240, 16); }
ImagePtr fineTexture() { return periodicImage(240, 180, 6); }
// Sizes that are not multiples of the factors 4 and 6 their photos give.
ImagePtr oddStripes() { return periodicImage(330, 250, 16); }
ImagePtr oddGradient() { return gradientImage(401, 301); }

class FillQuality : public testing::TestWithParam<FillCase> {};

// Far from the hole (five downscaled pixels) and outside the patch grid the photo is bit-exact; in the hole the fill stays close to
// what was there before the mark: a periodic texture continues almost exactly, a gradient within a
// few levels (plain patches copy their source's level, taken at least seven downscaled pixels away).
// Worker threads interleave differently from run to run, so the mean limits leave room above the
// means measured over many runs.
TEST_P(FillQuality, ContinuesThePhotoAndLeavesTheRestExact) {
  const FillCase& c = GetParam();
  const ImagePtr original = c.make();
  const ImagePtr marked = c.make();
  markBox(*marked, c.x0, c.y0, c.x1, c.y1);
  const ImagePtr result = c.make();
  markBox(*result, c.x0, c.y0, c.x1, c.y1);

  retouch::RetouchAlgorithm algorithm;
  retouch::RetouchParameters params;
  params.max_downscale = c.maxDownscale;
  RecordingController controller;
  params.termination = &controller;
  sysutils::seedRandom(3);
  algotest::ImageIndexer<unsigned char> region = result->getIndexer();
  algorithm.processAllStages(region, c.photoWidth ? c.photoWidth : region.getWidth(),
                             c.photoHeight ? c.photoHeight : region.getHeight(), 0, 1, params);

  const FillCheck check = compare(*original, *marked, *result, params.render_field);
  std::printf("%s: factor %d, mean error in the hole %.2f, largest %d\n", c.name, params.factor,
              check.meanErrorInHole, check.maxErrorInHole);
  EXPECT_EQ(check.changedWhereUntouchable, 0);
  EXPECT_EQ(check.opaqueMissing, 0);
  EXPECT_LE(check.meanErrorInHole, c.meanErrorLimit);
  EXPECT_LE(check.maxErrorInHole, c.largestErrorLimit);
  ASSERT_FALSE(controller.progress.empty());
  EXPECT_FLOAT_EQ(controller.progress.front(), 0.05f);
  EXPECT_FLOAT_EQ(controller.progress.back(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Images, FillQuality,
    testing::Values(FillCase{"SmoothGradient", gradient, 140, 100, 180, 140, 20, 8.0, 255},
                    FillCase{"SmoothGradientFullResolution", gradient, 140, 100, 170, 130, 1, 6.0, 255},
                    FillCase{"PeriodicTexture", stripes, 130, 90, 170, 130, 20, 2.0, 8},
                    FillCase{"FinePeriodicTexture", fineTexture, 100, 70, 130, 100, 1, 2.0, 8},
                    FillCase{"HoleTouchingTheBorder", gradient, 0, 60, 40, 120, 20, 12.0, 255},
                    FillCase{"HoleAtTheCorner", stripes, 280, 200, 320, 240, 20, 2.0, 8},
                    FillCase{"OnePixelWideMark", stripes, 40, 50, 41, 200, 20, 2.0, 8},
                    FillCase{"OnePixelWideMarkFullResolution", gradient, 30, 120, 300, 121, 1, 4.0, 255},
                    FillCase{"FactorFourOddSize", oddStripes, 150, 100, 190, 150, 20, 3.0, 255, 4000, 3000},
                    FillCase{"FactorSixOddSize", oddGradient, 170, 120, 230, 170, 20, 13.0, 255, 4000, 3000},
                    FillCase{"FactorSixHoleAtTheBorder", oddGradient, 360, 0, 401, 60, 20, 13.0, 255, 4000, 3000}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(RetouchAlgorithm, SelectionRunsMarkThePixelsToFill) {
  const ImagePtr original = gradientImage(200, 150);
  const ImagePtr result = gradientImage(200, 150);
  retouch::RetouchBySelectionParameters params;
  params.max_downscale = 20;
  params.use_alpha = false;
  params.image_selection.setImageHeight(150);
  for (int y = 60; y < 90; ++y) params.image_selection.addRegion(y, 80, 119);
  // Pixels to fill carry a colour that must not survive.
  for (int y = 60; y < 90; ++y)
    for (int x = 80; x < 120; ++x) pixelAt(*result, x, y)[0] = 255;
  const ImagePtr marked = gradientImage(200, 150);
  markBox(*marked, 80, 60, 120, 90);

  retouch::RetouchAlgorithm algorithm;
  algotest::ImageIndexer<unsigned char> region = result->getIndexer();
  algorithm.processAllStages(region, 200, 150, 0, 1, params);
  const FillCheck check = compare(*original, *marked, *result, params.render_field);
  EXPECT_EQ(check.changedWhereUntouchable, 0);
  EXPECT_LE(check.meanErrorInHole, 10.0);
}

TEST(RetouchAlgorithm, ProgressIsReportedWithinTheCallersRange) {
  const ImagePtr image = periodicImage(200, 150, 10);
  markBox(*image, 80, 60, 110, 90);
  retouch::RetouchAlgorithm algorithm;
  retouch::RetouchParameters params;
  params.max_downscale = 20;
  RecordingController controller;
  params.termination = &controller;
  algotest::ImageIndexer<unsigned char> region = image->getIndexer();
  algorithm.processAllStages(region, 200, 150, 0.2f, 0.6f, params);
  ASSERT_GE(controller.progress.size(), 4u);
  EXPECT_FLOAT_EQ(controller.progress[0], 0.22f);
  EXPECT_FLOAT_EQ(controller.progress[1], 0.24f);  // search tree built
  EXPECT_FLOAT_EQ(controller.progress[2], 0.26f);  // edge patches assigned
  EXPECT_FLOAT_EQ(controller.progress.back(), 0.6f);
}

TEST(RetouchAlgorithm, ACancelledRunStillEndsAndReportsItsEnd) {
  const ImagePtr image = periodicImage(200, 150, 10);
  markBox(*image, 80, 60, 110, 90);
  retouch::RetouchAlgorithm algorithm;
  retouch::RetouchParameters params;
  params.max_downscale = 20;
  RecordingController controller(0);
  params.termination = &controller;
  algotest::ImageIndexer<unsigned char> region = image->getIndexer();
  algorithm.processAllStages(region, 200, 150, 0, 1, params);
  ASSERT_FALSE(controller.progress.empty());
  EXPECT_FLOAT_EQ(controller.progress.back(), 1.0f);
}

// Asks to stop once the edge patches are assigned, as a user who cancels at that moment.
class CancelAfterEdgePatches : public retouch::AlgorithmController {
 public:
  bool shouldTerminate() override { return m_cancelled; }
  void notifyProgress(float p) override {
    progress.push_back(p);
    if (p == 0.15f) m_cancelled = true;
  }
  std::vector<float> progress;

 private:
  bool m_cancelled = false;
};

// The patch search stops before its first iteration but still hands on what it has; the renderer
// stops before it prepares the alpha, so the region keeps every colour; the end is still reported.
TEST(RetouchAlgorithm, ACancelAfterTheEdgePatchesKeepsTheFirstPassAndDrawsNothing) {
  const ImagePtr marked = periodicImage(200, 150, 10);
  markBox(*marked, 80, 60, 110, 90);
  const ImagePtr image = periodicImage(200, 150, 10);
  markBox(*image, 80, 60, 110, 90);
  retouch::RetouchAlgorithm algorithm;
  retouch::RetouchParameters params;
  params.max_downscale = 20;
  CancelAfterEdgePatches controller;
  params.termination = &controller;
  algotest::ImageIndexer<unsigned char> region = image->getIndexer();
  algorithm.processAllStages(region, 200, 150, 0, 1, params);

  // Every optimisation iteration and every drawn record would report a value of its own.
  EXPECT_EQ(controller.progress, (std::vector<float>{0.05f, 0.10f, 0.15f, 1.0f}));
  ASSERT_EQ(params.factor, 2);
  // The hole is (40..54, 30..44) downscaled: edge cells lie off it, the first pass's cells on it.
  int edgeRecords = 0, filledRecords = 0;
  for (const retouch::PatchRenderRecord& r : params.render_field.records) {
    const bool coversHole = r.target_x + 7 > 40 && r.target_x < 55 && r.target_y + 7 > 30 && r.target_y < 45;
    (coversHole ? filledRecords : edgeRecords)++;
  }
  EXPECT_GT(edgeRecords, 0);
  EXPECT_GT(filledRecords, 0);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x)
      ASSERT_EQ(std::memcmp(pixelAt(*image, x, y), pixelAt(*marked, x, y), 4), 0) << x << "," << y;
}

TEST(RetouchAlgorithm, TheTypedEntryCopiesTheInputAndFillsTheOutput) {
  const ImagePtr input = gradientImage(640, 480);
  markBox(*input, 300, 200, 330, 230);
  const ImagePtr output = flatImage(640, 480, {0, 0, 0, 0});
  retouch::RetouchAlgorithm algorithm;
  retouch::RetouchParameters params;
  params.max_downscale = 20;
  algotest::ImageIndexer<unsigned char> out = output->getIndexer();
  algorithm.processImage(input->getIndexer(), out, params);
  EXPECT_EQ(params.factor, 2);
  EXPECT_EQ(pixelAt(*output, 10, 10)[0], pixelAt(*input, 10, 10)[0]);
  EXPECT_EQ(pixelAt(*output, 315, 215)[3], 255);
}

}  // namespace
