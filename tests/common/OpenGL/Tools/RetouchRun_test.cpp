// The removal tool's object-removal run through the editing screen's sequence: result, history step, cancel.
#include "RetouchRunTest.h"

#include "tests/support/GLReadBack.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/Tools/EEditTool.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mendora_test {
namespace {

// Compares colour channels; counts differing pixels inside and outside the grown mark box.
struct Difference {
  int inside = 0;
  int outside = 0;
  int notOpaque = 0;
};

Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1) {
  Difference d;
  for (int y = 0; y < KPhotoHeight; ++y)
    for (int x = 0; x < KPhotoWidth; ++x) {
      const size_t i = (static_cast<size_t>(y) * KPhotoWidth + x) * 4;
      if (b[i + 3] != 255) ++d.notOpaque;
      if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
      if (x >= x0 && x <= x1 && y >= y0 && y <= y1) {
        ++d.inside;
      } else {
        ++d.outside;
      }
    }
  return d;
}

TEST_F(RetouchRun, ARemovalChangesOnlyTheMarkAndItsFeatherAndIsOneHistoryStep) {
  ASSERT_EQ(editor().doAction(32, 0, 0), 0) << "nothing marked yet";
  brush({1000, 700}, {1060, 720});
  ASSERT_EQ(editor().doAction(32, 0, 0), 1);
  const TRetouchState marked = tool->state();
  const std::vector<uint8_t> before = photo();
  const int historyBefore = editor().getNumHistoryItems();

  runRemoval();

  EXPECT_EQ(editor().doAction(32, 0, 0), 0) << "the marking is cleared";
  EXPECT_TRUE(tool->state().retouchRectEmpty());
  EXPECT_FALSE(tool->state().apply_visible) << "secure tile undo files apply at once";
  EXPECT_EQ(editor().getNumHistoryItems(), historyBefore + 1);
  EXPECT_EQ(lastHistoryName(), "Remove objects");
  // The marked pixels lie inside the retouch rectangle; the pixels the fill may change lie within
  // the feather distance of them, which is inside the removal region.
  const int feather = featherBound(tool->lastRun().factor);
  ASSERT_GE(tool->lastRun().factor, 1);
  const Difference d = compare(before, photo(), marked.retouch_min_x - feather, marked.retouch_min_y - feather,
                               marked.retouch_max_x + feather, marked.retouch_max_y + feather);
  EXPECT_GT(d.inside, 0) << "the marked pixels were filled";
  EXPECT_EQ(d.outside, 0);
  EXPECT_EQ(d.notOpaque, 0);
  EXPECT_GE(ui().count("doUICommand 47 0"), 1) << "the wait cursor goes";
}

TEST_F(RetouchRun, NothingMarkedAnswersZeroAndChangesNothing) {
  const std::vector<uint8_t> before = photo();
  EXPECT_EQ(editor().doAction(37, 0, 0), 0);
  EXPECT_FALSE(tool->isBusy());
  editor().doAction(41, 0, 0);
  EXPECT_EQ(photo(), before);
}

TEST_F(RetouchRun, ACancelledRunLeavesThePhotoAndTheNextRunIsNotStopped) {
  brush({400, 400}, {470, 430});
  const std::vector<uint8_t> before = photo();
  const int historyBefore = editor().getNumHistoryItems();
  std::once_flag once;
  std::thread canceller;
  // The cancel comes from the screen while the algorithm reports progress.
  ui().progressListener = [&](double) {
    std::call_once(once, [&] { canceller = std::thread([&] { editor().doAction(40, 0, 0); }); });
  };
  runRemoval();
  ui().progressListener = nullptr;
  ASSERT_TRUE(canceller.joinable()) << "the run reported progress";
  canceller.join();
  EXPECT_FALSE(tool->isBusy());
  EXPECT_EQ(photo(), before);
  EXPECT_EQ(editor().getNumHistoryItems(), historyBefore);

  runRemoval();
  EXPECT_NE(photo(), before) << "the cancel belonged to the first run only";
  EXPECT_EQ(editor().getNumHistoryItems(), historyBefore + 1);
}

}  // namespace
}  // namespace mendora_test
