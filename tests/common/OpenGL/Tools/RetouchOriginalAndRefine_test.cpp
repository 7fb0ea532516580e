// The removal tool's view of the original photo and its selection refinement with the write-back.
#include "RetouchRunTest.h"

#include "PhotoEditorToolCommonTestApi.h"

#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "algotest/algorithms/selection/OptimizeSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace mendora_test {
namespace {

TEST_F(RetouchRun, TheOriginalViewShowsThePhotoBeforeAPendingResultUntilItIsApplied) {
  // With secure tile undo files off, the removal's result is not applied at once: it stays pending
  // with the apply button visible, and the original view below depends on that.
  PhotoEditorToolCommonTestApi::setSecureTileUndoFiles(*tool, false);
  brush({1000, 700}, {1060, 720});
  const std::vector<uint8_t> before = photo();
  runRemoval();
  ASSERT_NE(photo(), before);
  ASSERT_TRUE(tool->state().apply_visible) << "the result waits for apply";

  // The second argument decides whether the tool builds its own original layers: false leaves them
  // null, true builds them from the pixels before the pending removal.
  tool->onOriginalImageSwitched(true, false);
  EXPECT_EQ(tool->originalLayers(), nullptr) << "the editor's own original serves the first switch";
  tool->onOriginalImageSwitched(true, true);
  ASSERT_NE(tool->originalLayers(), nullptr);
  ImageSplit* original = tool->originalLayers()->getCurrentLayer()->getImageSplit();
  ASSERT_NE(original, nullptr);
  std::vector<uint8_t> shown(before.size());
  // The read covers the whole photo, so shown has the same size as before and the two compare
  // pixel by pixel.
  original->getPixelsInRect(shown.data(), 0, 0, KPhotoWidth, KPhotoHeight, 0, false);
  EXPECT_EQ(shown, before);

  // While the original is shown, releasing temporary resources must keep its texture. Once it is
  // switched off, the same call frees it and sets the texture name to 0.
  tool->releaseTempResources();
  EXPECT_NE(original->m_texture_arr[0], 0u) << "kept while the original is shown";
  tool->onOriginalImageSwitched(false, false);
  tool->releaseTempResources();
  EXPECT_EQ(original->m_texture_arr[0], 0u) << "released once it is not";

  // Action 9 applies the pending result, so the tool's separate original is dropped and the apply
  // button is hidden.
  editor().doAction(9, 0, 0);
  EXPECT_EQ(tool->originalLayers(), nullptr) << "apply makes the current photo the original";
  EXPECT_FALSE(tool->state().apply_visible);
}

// A grey photo with a red square; the brushed selection (alpha 200) covers the square and a margin.
class RetouchRefine : public RetouchToolTest {
 protected:
  static constexpr int KW = 400, KH = 300;
  static constexpr int KSquare0 = 180, KSquare1 = 220;
  static constexpr int KMark0 = 150, KMark1 = 250;

  void SetUp() override {
    RetouchToolTest::SetUp();
    if (HasFatalFailure()) return;
    openInRemovalToolOnScreen(KW, KH);
    if (HasFatalFailure()) return;
    std::vector<uint8_t> pixels(static_cast<size_t>(KW) * KH * 4);
    for (int y = 0; y < KH; ++y)
      for (int x = 0; x < KW; ++x) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * KW + x) * 4];
        // Rows are shifted up by 50. The square spans x 180 to 219 and y 130 to 169, and the mark
        // spans x 150 to 249 and y 100 to 199.
        const bool square = x >= KSquare0 && x < KSquare1 && y >= KSquare0 - 50 && y < KSquare1 - 50;
        const bool marked = x >= KMark0 && x < KMark1 && y >= KMark0 - 50 && y < KMark1 - 50;
        p[0] = square ? 220 : 120;
        p[1] = square ? 30 : 120;
        p[2] = square ? 30 : 120;
        // The brushed selection lives in the alpha channel: 200 inside the mark and 255 elsewhere.
        p[3] = marked ? 200 : 255;
      }
    image()->setPixelsInRect(pixels.data(), 0, 0, KW, KH, 0, false, nullptr, false);
    // The same brush choice as the RetouchRun fixture, so the stroke below sets the retouch
    // rectangle.
    editor().doAction(15, KEditToolBrush, 0);
    editor().doAction(17, 6, 0);
    // A stroke across the mark: the retouch rectangle the region is built from.
    stroke({{KMark0, KMark0 - 50}, {200, 150}, {KMark1, KMark1 - 50}});
  }
  uint8_t alphaAt(int x, int y) {
    uint8_t p[4];
    image()->getPixelsInRect(p, x, y, 1, 1, 0, false);
    return p[3];
  }
};

// The refinement's region: the retouch rectangle (no lasso drew a selection rectangle) with a
// fifth of each side as margin, at least 20 pixels.
algotest::ImageRect refinementRegion(const TRetouchState& state, int width, int height) {
  const int w = state.retouch_max_x - state.retouch_min_x;
  const int h = state.retouch_max_y - state.retouch_min_y;
  // Integer division adds 5 to the base of 20 for each whole 600 pixels. For w = h = 100, m = 20
  // and w / 5 = 20, so the margin is 20. For w = 1200, m = 30 but w / 5 = 240, so the margin is
  // 240.
  const int m = std::max(w, h) / 600 * 5 + 20;
  // Each edge is clamped to the photo, so a region near a border is narrower on that side.
  const int x0 = std::max(0, state.retouch_min_x - std::max(m, w / 5));
  const int y0 = std::max(0, state.retouch_min_y - std::max(m, h / 5));
  const int x1 = std::min(width, state.retouch_max_x + std::max(m, w / 5));
  const int y1 = std::min(height, state.retouch_max_y + std::max(m, h / 5));
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(RetouchRefine, TheRefinedSelectionIsWrittenBackIntoTheAlphaAndRecordedAsAStep) {
  ASSERT_TRUE(tool->state().selectionRectEmpty());
  const algotest::ImageRect region = refinementRegion(tool->state(), KW, KH);
  std::vector<uint8_t> before(static_cast<size_t>(KW) * KH * 4);
  image()->getPixelsInRect(before.data(), 0, 0, KW, KH, 0, false);
  // What the algorithm makes of the region on its own.
  std::vector<uint8_t> expected(static_cast<size_t>(region.width) * region.height * 4);
  image()->getPixelsInRect(expected.data(), region.x, region.y, region.width, region.height, 0, false);
  {
    image::CImage refined(expected.data(), region.width, region.height, false);
    // The scope ends refined before expected is read below as the algorithm's answer for the
    // region.
    image_algorithm::OptimizeSelection(&refined);
  }
  const int recordsBefore = tool->undoQueue().getNumRecords();

  // Action 54 starts the refinement and answers 1. The alpha is only written by the completion,
  // action 41.
  ASSERT_EQ(editor().doAction(54, 0, 0), 1);
  std::vector<uint8_t> after(before.size());
  image()->getPixelsInRect(after.data(), 0, 0, KW, KH, 0, false);
  EXPECT_EQ(after, before) << "nothing is written before the completion";

  editor().doAction(41, 0, 0);
  image()->getPixelsInRect(after.data(), 0, 0, KW, KH, 0, false);
  int refinedPixels = 0;
  for (int y = 0; y < KH; ++y)
    for (int x = 0; x < KW; ++x) {
      const size_t i = (static_cast<size_t>(y) * KW + x) * 4;
      // Inside the region every channel must equal the algorithm's output, and outside it the
      // photo must be untouched. The write-back therefore reaches exactly the region.
      const bool inRegion = x >= region.x && x < region.x + region.width && y >= region.y && y < region.y + region.height;
      const uint8_t* want =
          inRegion ? &expected[(static_cast<size_t>(y - region.y) * region.width + (x - region.x)) * 4] : &before[i];
      ASSERT_TRUE(std::equal(want, want + 4, &after[i])) << "at " << x << "," << y;
      // Any changed alpha shows the refinement really replaced the brushed value of 200.
      if (before[i + 3] != after[i + 3]) ++refinedPixels;
    }
  EXPECT_GT(refinedPixels, 0) << "the brushed alpha became the refined selection";
  EXPECT_EQ(tool->undoQueue().getNumRecords(), recordsBefore + 1);
  EXPECT_TRUE(tool->state().selectionRectEmpty());
  // The saved screen is either still fading, to be released later, or already released. Either way
  // the sum is exactly 1.
  EXPECT_EQ(ui().count("onSavedScreenReleased") + (tool->isFadeAnimationInProgress() ? 1 : 0), 1)
      << "the saved screen fades in or is released";
}

}  // namespace
}  // namespace mendora_test
