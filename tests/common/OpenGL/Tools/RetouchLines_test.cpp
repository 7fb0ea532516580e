// The removal tool's line tools: the band strip, the drawn-path mask and the wire found on a scaled copy, each through the removal run.
#include "RetouchToolTest.h"

#include "tests/support/GLReadBack.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/ToolsUtil/PhotoEditorSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace mendora_test {
// Named, not anonymous: the test build compiles several test files as one unit.
namespace retouch_lines {

using Points = std::vector<vect2<float>>;
using Strip = std::vector<vect2<int>>;

// Each case names the path, its points, the full line width, the scale applied to the vertices,
// and the strip expected.
struct StripCase {
  const char* name;
  Points points;
  float width;
  float scale;
  Strip expected;
};

// In the first case the half-width is 3.3, so y = 10 gives 13.3 and 6.7, truncated to 13 and 6.
// The offset side along (-dy, dx) comes first in each pair. At the corner the mean normal is
// (-0.707, 0.707), so (10, 0) gives (9.29, 0.71) and (10.71, -0.71), which truncate toward zero to
// (9, 0) and (10, 0). In the reversal case the last pair flips order, because the outgoing
// segment's normal points the other way.
TEST(RetouchLineStrip, TwoVerticesPerPointAcrossTheLine) {
  const StripCase cases[] = {
      {"two points, the band of a 3-pixel path", {{10, 10}, {20, 10}}, 6.6f, 1, {{10, 13}, {10, 6}, {20, 13}, {20, 6}}},
      {"scaled after the offset", {{10, 10}, {20, 10}}, 2, 2, {{20, 22}, {20, 18}, {40, 22}, {40, 18}}},
      {"a right-angle corner takes the mean normal", {{0, 0}, {10, 0}, {10, 10}}, 2, 1,
       {{0, 1}, {0, -1}, {9, 0}, {10, 0}, {9, 10}, {11, 10}}},
      {"a point repeated inside is skipped", {{0, 0}, {10, 0}, {10, 0}, {20, 0}}, 2, 1,
       {{0, 1}, {0, -1}, {10, 1}, {10, -1}, {20, 1}, {20, -1}}},
      {"a reversal falls back on the incoming normal", {{0, 0}, {10, 0}, {0, 0}}, 2, 1,
       {{0, 1}, {0, -1}, {10, 1}, {10, -1}, {0, -1}, {0, 1}}},
      {"first two points coincide", {{5, 5}, {5, 5}, {20, 5}}, 2, 1, {}},
      {"a single point", {{5, 5}}, 2, 1, {}},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The strip starts with a stray vertex, so a matching size shows the function replaces the
    // output rather than appending to it.
    Strip strip{{99, 99}};
    RetouchPhotoEditorTool::convertWirePointsToTriangleStrip(c.points, c.width, c.scale, strip);
    ASSERT_EQ(strip.size(), c.expected.size());
    for (size_t i = 0; i < strip.size(); ++i) {
      EXPECT_EQ(strip[i].x, c.expected[i].x) << i;
      EXPECT_EQ(strip[i].y, c.expected[i].y) << i;
    }
  }
}

constexpr int KWidth = 800;
constexpr int KHeight = 600;
constexpr uint8_t KBackground = 170;
constexpr uint8_t KWire = 40;
// The wire runs from (60, 280) to (740, 320).
constexpr float KWireX0 = 60, KWireY0 = 280, KWireX1 = 740, KWireY1 = 320;

// This is a straight line between the two end points. For example, at x = 400 it gives 280 + 40 ×
// 340 / 680 = 300.
float wireY(float x) { return KWireY0 + (KWireY1 - KWireY0) * (x - KWireX0) / (KWireX1 - KWireX0); }

// Each row holds pairs of inclusive x bounds, and an odd trailing value is ignored. A y outside
// the image counts as unselected instead of indexing past the rows.
bool isSelected(const algotest::ImageSelection& selection, int x, int y) {
  if (y < 0 || static_cast<size_t>(y) >= selection.getImageHeight()) return false;
  const algotest::ImageSelection::Row& row = selection.rows()[static_cast<size_t>(y)];
  for (size_t k = 0; k + 1 < row.size(); k += 2)
    if (x >= row[k] && x <= row[k + 1]) return true;
  return false;
}

class RetouchLines : public RetouchToolTest {
 protected:
  void SetUp() override {
    RetouchToolTest::SetUp();
    if (HasFatalFailure()) return;
    openInRemovalToolOnScreen(KWidth, KHeight);
    if (HasFatalFailure()) return;
  }
  // A smooth grey photo with a dark straight wire of the given width (anti-aliased edges).
  void paintWire(float width) {
    std::vector<uint8_t> pixels(static_cast<size_t>(KWidth) * KHeight * 4);
    for (int y = 0; y < KHeight; ++y)
      for (int x = 0; x < KWidth; ++x) {
        float cover = 0;
        if (x >= KWireX0 && x <= KWireX1) {
          // Distances are taken from the pixel centre. With width 3, a centre 1 pixel off the line
          // gets full cover, 1.5 pixels gets half cover, and 2 pixels gets none.
          const float d = std::fabs(static_cast<float>(y) + 0.5f - wireY(static_cast<float>(x) + 0.5f));
          cover = std::clamp(width / 2 + 0.5f - d, 0.0f, 1.0f);
        }
        // A gentle gradient is used, so the background is not flat. It goes from 170 at the origin
        // to about 198 at (799, 599), always far above the wire's 40.
        const float grey = KBackground + static_cast<float>(x + y) * 0.02f;
        uint8_t* p = &pixels[(static_cast<size_t>(y) * KWidth + x) * 4];
        p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(grey * (1 - cover) + KWire * cover));
        p[3] = 255;
      }
    image()->setPixelsInRect(pixels.data(), 0, 0, KWidth, KHeight, 0, false, nullptr, false);
    // The undo files are saved right after painting, so the painted photo is the stored state the
    // removal run starts from.
    image()->saveUndoFiles(0, 0);
  }
  // A one-finger path along the wire, a little off it.
  void strokeAlongWire(float offset) {
    Points path;
    // This gives eleven points, from x = 150 to 650 in steps of 50, each shifted by the offset
    // below or above the wire.
    for (float x = 150; x <= 650; x += 50) path.push_back({x, wireY(x) + offset});
    stroke(path);
  }
  std::vector<uint8_t> photo() {
    std::vector<uint8_t> out(static_cast<size_t>(KWidth) * KHeight * 4);
    image()->getPixelsInRect(out.data(), 0, 0, KWidth, KHeight, 0, false);
    return out;
  }

};

TEST_F(RetouchLines, ATwoPointPathIsAThreePixelMaskAndReachesTheRunAsItsGuide) {
  // Action 15 picks the line tool; action 32 below marks the band and answers 1 when it did.
  act(15, KEditToolPathMask);
  const vect2<float> from{200, 200};
  const vect2<float> to{400, 260};
  stroke({from, to});
  EXPECT_EQ(tool->detectedWireWidth(), 3.0f);
  EXPECT_EQ(act(32), 1) << "the band is marked";
  const algotest::ImageSelection marked = tool->selection().getSelectionData(0, 0);
  // At x = 300 the drawn path passes y = 230, halfway between 200 and 260. y = 236 lies 6 pixels
  // below it, beyond the 3.3-pixel half-width of the band.
  EXPECT_TRUE(isSelected(marked, 300, 230));
  EXPECT_TRUE(isSelected(marked, 300, 232)) << "3.3 pixels from the path";
  EXPECT_FALSE(isSelected(marked, 300, 236));
  tools().finishBackgroundWork();

  // The run summary is read only after the background work has finished, since that is where the
  // run happens.
  const RetouchPhotoEditorTool::RunSummary& run = tool->lastRun();
  ASSERT_EQ(run.guide_points.size(), 2u) << "the drawn path guides the run";
  // The touches went through screen pixels, so the path is the drawn one within a pixel.
  EXPECT_NEAR(run.guide_points[1].x - run.guide_points[0].x, to.x - from.x, 2);
  EXPECT_NEAR(run.guide_points[1].y - run.guide_points[0].y, to.y - from.y, 2);
  EXPECT_EQ(run.max_downscale, 1) << "a thin line in a small region";
  EXPECT_EQ(lastHistoryName(), "Remove lines");
}

TEST_F(RetouchLines, AThreePixelWireFoundAlongAPathIsMaskedAndRemoved) {
  paintWire(3);
  act(15, KEditToolLineSegment);
  // The stroke is drawn 4 pixels off the wire, so the wire must be found near the path rather than
  // taken as the path itself.
  strokeAlongWire(4);
  const float width = tool->detectedWireWidth();
  EXPECT_GE(width, 2.0f);
  EXPECT_LE(width, 7.0f);
  const algotest::ScaledTexture& copy = tool->scaledCopyRecord();
  EXPECT_EQ(std::max(copy.scaledWidth, copy.scaledHeight), KWidth) << "thickness 1: the photo at full size";
  ASSERT_EQ(act(32), 1);
  const algotest::ImageSelection marked = tool->selection().getSelectionData(0, 0);
  int wireMarked = 0;
  int wireSamples = 0;
  // There are 25 samples, from x = 160 to 640. Each must have the wire row and the rows just above
  // and below it marked, while a row 15 pixels lower stays unmarked.
  for (int x = 160; x <= 640; x += 20) {
    const int y = static_cast<int>(wireY(static_cast<float>(x) + 0.5f));
    ++wireSamples;
    if (isSelected(marked, x, y - 1) && isSelected(marked, x, y) && isSelected(marked, x, y + 1)) ++wireMarked;
    EXPECT_FALSE(isSelected(marked, x, y + 15)) << "the band stays near the wire at " << x;
  }
  EXPECT_EQ(wireMarked, wireSamples) << "the band covers the wire along the path";

  tools().finishBackgroundWork();
  EXPECT_EQ(tool->lastRun().max_downscale, 1) << "a wire narrower than 7 pixels in a region under 2000";
  EXPECT_EQ(lastHistoryName(), "Remove lines");
  const std::vector<uint8_t> after = photo();
  int dark = 0;
  // This counts pixels darker than 100 within 2 rows of the wire between x = 200 and 600. The
  // threshold lies between the wire's 40 and the background's 170 and above.
  for (int x = 200; x <= 600; ++x)
    for (int dy = -2; dy <= 2; ++dy) {
      const int y = static_cast<int>(wireY(static_cast<float>(x) + 0.5f)) + dy;
      if (after[(static_cast<size_t>(y) * KWidth + x) * 4] < 100) ++dark;
    }
  EXPECT_EQ(dark, 0) << "the wire is gone where it was found";
}

TEST_F(RetouchLines, ATapOnAWireWithTheContinuedLineToolMasksTheWireBothWays) {
  paintWire(3);
  act(15, KEditToolLineContinued);
  // The tap lands at (400, 300), on the wire, since wireY(400.5) is about 300.02.
  tap({400, static_cast<int>(wireY(400.5f))});
  confirmTap();
  EXPECT_GT(tool->detectedWireWidth(), 2.0f) << "the mask is two pixels wider than the wire found";
  ASSERT_EQ(act(32), 1);
  const algotest::ImageSelection marked = tool->selection().getSelectionData(0, 0);
  // The points 150 and 650 lie on opposite sides of the tap at 400, so the wire has to be followed
  // in both directions.
  for (int x : {150, 300, 500, 650}) {
    const int y = static_cast<int>(wireY(static_cast<float>(x) + 0.5f));
    EXPECT_TRUE(isSelected(marked, x, y)) << "the wire is followed from the tap to " << x;
  }
  tools().finishBackgroundWork();
  EXPECT_EQ(lastHistoryName(), "Remove lines");
  EXPECT_FALSE(tool->isBusy());
}

TEST_F(RetouchLines, WithThicknessEightTheSearchCopyIsAtMost256PixelsAndTheRunDownscalesAtLeastEight) {
  // The wire is 12 pixels wide, wider than the 7 that keeps the run at full scale, and action 223
  // sets the thickness to 8.
  paintWire(12);
  act(223, 8);
  act(15, KEditToolLineSegment);
  strokeAlongWire(3);
  const algotest::ScaledTexture& copy = tool->scaledCopyRecord();
  EXPECT_GT(copy.scaledWidth, 0);
  // The search copy's longer side is at most 256 pixels, against the photo's 800.
  EXPECT_LE(std::max(copy.scaledWidth, copy.scaledHeight), 256);
  ASSERT_EQ(act(32), 1) << "the wide wire is found on the small copy";
  tools().finishBackgroundWork();
  EXPECT_GE(tool->lastRun().max_downscale, 8);
}

}  // namespace retouch_lines
}  // namespace mendora_test
