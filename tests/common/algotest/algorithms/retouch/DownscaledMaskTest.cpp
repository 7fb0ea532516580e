// The downscaled mask: pixels to fill, prohibited pixels and the patch bits derived from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "SmallImageRun.h"

namespace {

using namespace retouch_test;
using namespace retouch;

// Alpha values the tests paint. expectedBits treats exactly 250 as prohibited and anything below
// 250 as unknown, so 0 and 250 are the two marks and 255 is known.
constexpr int KKnown = 255;
constexpr int KToFill = 0;
constexpr int KProhibitedAlpha = 250;

uint16_t maskAt(const SmallImageRun& run, int x, int y) { return *run.impl.mask()(x, y); }

// The bits as the mask's table defines them, from the image's alpha, with windows clipped to the
// image. Patch and row bits exist for top-left corners up to w - 7 (and patch bits up to h - 7).
uint16_t expectedBits(const Image& image, int x, int y) {
  const int w = image.getWidth();
  const int h = image.getHeight();
  auto alpha = [&](int px, int py) { return image.getRowPointer(py)[4 * px + 3]; };
  // True when any pixel of the inclusive window x0..x1, y0..y1, clipped to the image, passes test.
  // A window lying wholly outside gives false, so image borders count as neither unknown nor
  // prohibited.
  auto any = [&](int x0, int x1, int y0, int y1, auto test) {
    for (int py = std::max(y0, 0); py <= std::min(y1, h - 1); ++py)
      for (int px = std::max(x0, 0); px <= std::min(x1, w - 1); ++px)
        if (test(alpha(px, py))) return true;
    return false;
  };
  auto unknown = [](int a) { return a < 250; };
  auto prohibited = [](int a) { return a == 250; };
  uint16_t bits = 0;
  if (unknown(alpha(x, y))) bits |= KMaskUnknown;
  if (prohibited(alpha(x, y))) bits |= KMaskProhibited;
  // Only the 7-wide row itself must fit; the wider windows are clipped instead. At w = 9, for
  // example, only corners x 0..2 get row bits.
  if (x <= w - 7) {
    if (!any(x, x + 6, y, y, unknown)) bits |= KMaskRowKnown7;
    if (any(x, x + 6, y, y, prohibited)) bits |= KMaskRowProhibited7;
    // The near-prohibited windows grow the 7-pixel span by 2 on each side, and the 15-pixel known
    // windows grow it by 4.
    if (any(x - 2, x + 8, y, y, prohibited)) bits |= KMaskRowNearProhibited;
    if (!any(x - 4, x + 10, y, y, unknown)) bits |= KMaskRowKnown15;
    if (y <= h - 7) {
      if (!any(x, x + 6, y, y + 6, unknown)) bits |= KMaskPatchKnown;
      if (any(x, x + 6, y, y + 6, prohibited)) bits |= KMaskPatchProhibited;
      if (any(x - 2, x + 8, y - 2, y + 8, prohibited)) bits |= KMaskNearProhibited;
      // A context spans y - 4..y + 10 as well, so one unknown pixel at row 20 clears it for corner
      // rows 10..24.
      if (!any(x - 4, x + 10, y - 4, y + 10, unknown)) bits |= KMaskContextKnown;
    }
  }
  return bits;
}

struct MaskSize {
  int width, height;
};

void PrintTo(const MaskSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class DownscaledMaskBits : public testing::TestWithParam<MaskSize> {};

// Sizes around the window widths: wide, narrower than 15, than 9 and than 7.
TEST_P(DownscaledMaskBits, MatchTheirDefinitionOnScatteredMarks) {
  const MaskSize size = GetParam();
  // Seeding from the size gives each size its own reproducible scatter of marks.
  sysutils::seedRandom(static_cast<uint64_t>(size.width * 1000 + size.height));
  const ImagePtr image = makeImage(size.width, size.height, [](int, int) {
    // r runs over 0..99, so about 3% of pixels are to fill (r 0..2), 2% are prohibited (r 3..4)
    // and the rest are known.
    const int r = sysutils::random() % 100;
    return Rgba{10, 20, 30, r < 3 ? KToFill : r < 5 ? KProhibitedAlpha : KKnown};
  });
  SmallImageRun run(image);
  run.buildMask();
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      ASSERT_EQ(maskAt(run, x, y), expectedBits(*image, x, y)) << "at " << x << "," << y;
}

// The name lambda makes each instance read as, for example, 60x45 in the test list.
INSTANTIATE_TEST_SUITE_P(Sizes, DownscaledMaskBits,
                         testing::Values(MaskSize{60, 45}, MaskSize{23, 31}, MaskSize{14, 12}, MaskSize{9, 16},
                                         MaskSize{8, 8}, MaskSize{7, 7}, MaskSize{6, 20}, MaskSize{30, 5}),
                         [](const testing::TestParamInfo<MaskSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(DownscaledMask, OneUnknownPixelRemovesExactlyThePatchesThatReachIt) {
  const ImagePtr image = flatImage(50, 50, {100, 100, 100, KKnown});
  markBox(*image, 20, 20, 21, 21);
  SmallImageRun run(image);
  run.buildMask();
  // Corner 43 = 50 - 7 is the last corner that has patch bits.
  for (int y = 0; y <= 43; ++y) {
    for (int x = 0; x <= 43; ++x) {
      // Traced from the expected ranges, a patch x..x + 6 reaches column 20 for x 14..20, and a
      // context x - 4..x + 10 reaches it for x 10..24.
      const bool inPatch = x >= 14 && x <= 20 && y >= 14 && y <= 20;
      const bool inContext = x >= 10 && x <= 24 && y >= 10 && y <= 24;
      ASSERT_EQ((maskAt(run, x, y) & KMaskPatchKnown) == 0, inPatch) << x << "," << y;
      ASSERT_EQ((maskAt(run, x, y) & KMaskContextKnown) == 0, inContext) << x << "," << y;
    }
  }
}

TEST(DownscaledMask, ASelectionRunIsDownscaledWithoutShrinking) {
  SmallImageRun run(flatImage(10, 4, {0, 0, 0, KKnown}), 4);
  run.params.use_alpha = false;
  run.params.image_selection.setImageHeight(16);
  // At factor 4, full-size rows 5 and 13 fall in downscaled rows 1 and 3. The second region starts
  // left of the image and keeps only the columns inside it.
  run.params.image_selection.addRegion(5, 5, 5);
  run.params.image_selection.addRegion(13, -8, 2);
  run.buildMask();
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(maskAt(run, x, 1) & KMaskUnknown, x == 1 || x == 2 ? KMaskUnknown : 0) << x;
    EXPECT_EQ(maskAt(run, x, 3) & KMaskUnknown, x <= 1 ? KMaskUnknown : 0) << x;
  }
}

TEST(DownscaledMask, ProhibitedPointsMarkABlockKeptInsideTheImage) {
  SmallImageRun run(flatImage(20, 10, {0, 0, 0, KKnown}), 2);
  run.params.prohibited_points = {{10, 6}, {39, 19}, {-5, -5}};
  run.buildMask();
  std::vector<std::pair<int, int>> prohibited;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      if (maskAt(run, x, y) & KMaskProhibited) prohibited.emplace_back(x, y);
  // Listed in the scan order of the loop above. At factor 2, (10, 6) marks the block 5..6 x 3..4.
  // The blocks of (39, 19) and (-5, -5) meet the image edges and sit just inside them, at 18..19 x
  // 8..9 and 0..1 x 0..1.
  const std::vector<std::pair<int, int>> expected{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {5, 3}, {6, 3},
                                                  {5, 4}, {6, 4}, {18, 8}, {19, 8}, {18, 9}, {19, 9}};
  EXPECT_EQ(prohibited, expected);
}

TEST(DownscaledMask, TheKeptSideOfTheSplitLineIsNeitherFilledNorProhibited) {
  const ImagePtr image = flatImage(30, 30, {0, 0, 0, KToFill});
  markBox(*image, 0, 0, 30, 5, KProhibitedAlpha);
  SmallImageRun run(image);
  run.params.split_line = algotest::Line({0, 10}, {100, 10});
  run.buildMask();
  for (int y = 0; y < 30; ++y) {
    // Above the line y = 10 both bits are clear, even on rows 0..4 that the image marks
    // prohibited. Below it every pixel is to fill.
    const uint16_t expected = y < 10 ? 0 : KMaskUnknown;
    ASSERT_EQ(maskAt(run, 15, y) & (KMaskUnknown | KMaskProhibited), expected) << y;
  }
}

}  // namespace
