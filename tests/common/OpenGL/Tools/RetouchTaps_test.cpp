// The removal tool's tap tools: waiting taps, the chain that removes them, and the waits that meet a running chain.
#include "RetouchToolTest.h"
#include "tests/support/Watchdog.h"

#include "tests/support/GLReadBack.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/Tools/EEditTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace mendora_test {
// Named, not anonymous: the test build compiles several test files as one unit.
namespace retouch_taps {

constexpr int KWidth = 600;
constexpr int KHeight = 400;
constexpr uint8_t KGrey = 160;
constexpr uint8_t KSpot = 30;
constexpr int KSpotRadius = 5;
const std::vector<vect2<int>> KSpots{{100, 100}, {300, 200}, {500, 300}};

class RetouchTaps : public RetouchToolTest {
 protected:
  void SetUp() override {
    RetouchToolTest::SetUp();
    if (HasFatalFailure()) return;
    openInRemovalTool(KWidth, KHeight);
    if (HasFatalFailure()) return;
    // A flat photo with dark spots, written after loading: its tiles have no undo files yet.
    std::vector<uint8_t> pixels(static_cast<size_t>(KWidth) * KHeight * 4);
    for (int y = 0; y < KHeight; ++y)
      for (int x = 0; x < KWidth; ++x) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * KWidth + x) * 4];
        p[0] = p[1] = p[2] = nearSpot(x, y, KSpotRadius) ? KSpot : KGrey;
        p[3] = 255;
      }
    image()->setPixelsInRect(pixels.data(), 0, 0, KWidth, KHeight, 0, false, nullptr, false);
    act(15, KEditToolSpotTap);
    // Taps of 21 layer pixels across.
    act(19, 10 * editor().getImageScale() + 0.5);
  }
  static bool nearSpot(int x, int y, int radius) {
    for (const vect2<int>& s : KSpots)
      if ((x - s.x) * (x - s.x) + (y - s.y) * (y - s.y) <= radius * radius) return true;
    return false;
  }
  std::vector<uint8_t> photo() {
    std::vector<uint8_t> out(static_cast<size_t>(KWidth) * KHeight * 4);
    image()->getPixelsInRect(out.data(), 0, 0, KWidth, KHeight, 0, false);
    return out;
  }
  int historyCount() { return editor().getNumHistoryItems(); }
  // The photo's darkest red within the spot's radius around the point.
  int darkestNear(vect2<int> centre) {
    const std::vector<uint8_t> pixels = photo();
    int darkest = 255;
    for (int y = centre.y - KSpotRadius; y <= centre.y + KSpotRadius; ++y)
      for (int x = centre.x - KSpotRadius; x <= centre.x + KSpotRadius; ++x)
        darkest = std::min<int>(darkest, pixels[(static_cast<size_t>(y) * KWidth + x) * 4]);
    return darkest;
  }
  std::string historyName(int index) {
    std::string name;
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    editor().getHistoryItem(index, name, pixels, w, h);
    delete[] pixels;
    return name;
  }
};

TEST_F(RetouchTaps, ThreeSpotTapsAreRemovedOneAfterTheOtherEachAsItsOwnStep) {
  const std::vector<uint8_t> before = photo();
  const int historyBefore = historyCount();
  for (const vect2<int>& spot : KSpots) {
    tap(spot);
    confirmTap();
  }
  EXPECT_EQ(tool->tapCount(), 3u);
  EXPECT_TRUE(tool->isBusy()) << "the chain runs from the first commit";
  tools().finishBackgroundWork();
  EXPECT_FALSE(tool->isBusy());

  ASSERT_EQ(historyCount(), historyBefore + 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(historyName(historyBefore + k), "Remove spots");
  const std::vector<uint8_t> after = photo();
  int darkLeft = 0;
  int changedAway = 0;
  int notOpaque = 0;
  for (int y = 0; y < KHeight; ++y)
    for (int x = 0; x < KWidth; ++x) {
      const size_t i = (static_cast<size_t>(y) * KWidth + x) * 4;
      if (after[i + 3] != 255) ++notOpaque;
      if (nearSpot(x, y, KSpotRadius) && after[i] < 100) ++darkLeft;
      // Pixels read from tiles without an undo file would come back black around the spot.
      if (!nearSpot(x, y, 30) && after[i] != before[i]) ++changedAway;
    }
  EXPECT_EQ(darkLeft, 0) << "every spot was filled from the grey around it";
  EXPECT_EQ(changedAway, 0);
  EXPECT_EQ(notOpaque, 0);
}

TEST_F(RetouchTaps, ADiscTapAtTheLeftBorderRemovesTheDiscAroundTheCutOutMiddle) {
  // A tap of 21 pixels at (2, 200) cuts out columns 0 to 67 and rows 135 to 265; the disc of
  // radius 5 lies around the cut-out's middle (34, 200), not around the tap.
  const auto dot = [&](vect2<int> centre) {
    std::vector<uint8_t> dark(5 * 5 * 4, KSpot);
    for (size_t i = 3; i < dark.size(); i += 4) dark[i] = 255;
    image()->setPixelsInRect(dark.data(), centre.x - 2, centre.y - 2, 5, 5, 0, false, nullptr, false);
  };
  dot({2, 200});
  dot({34, 200});
  act(15, KEditToolDiscTap);
  tap({2, 200});
  confirmTap();
  tools().finishBackgroundWork();
  const std::vector<uint8_t> after = photo();
  const auto at = [&](int x, int y) { return after[(static_cast<size_t>(y) * KWidth + x) * 4]; };
  EXPECT_EQ(at(2, 200), KSpot) << "the tapped dot stays";
  EXPECT_GT(at(34, 200), 100) << "the dot in the middle of the cut-out is filled";
  EXPECT_EQ(historyName(historyCount() - 1), "Remove spots");
}

TEST_F(RetouchTaps, ATapIsDrawnGrowsFadesAndLeavesTheListAfterItsRemoval) {
  RenderTarget screen(TestPhotoEditor::kDisplayWidth, TestPhotoEditor::kDisplayHeight);
  // Pixels of the selection colour's green over the grey photo.
  const auto tinted = [&] {
    editor().redraw();
    const std::vector<uint8_t> pixels = screen.read();
    int count = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
      if (pixels[i + 1] > pixels[i] + 30) ++count;
    return count;
  };
  EXPECT_EQ(tinted(), 0);
  tap(KSpots[1]);
  confirmTap();
  tools().finishBackgroundWork();
  ASSERT_EQ(tool->tapCount(), 1u) << "a done tap stays until it has faded";
  EXPECT_GT(tinted(), 0) << "the circle is drawn in the selection colour";
  // About 10 frames grow it from 0.2 by 0.08, 13 fade it by 0.08, the next one drops it.
  int frames = 1;
  while (tool->tapCount() > 0 && frames < 40) {
    editor().redraw();
    ++frames;
  }
  EXPECT_EQ(tool->tapCount(), 0u);
  EXPECT_GE(frames, 24);
  EXPECT_LE(frames, 26);
  EXPECT_EQ(tinted(), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RetouchTaps, AFullUndoStoreAtTheChainStartDropsTheTapsAndTellsTheUser) {
  const std::vector<uint8_t> before = photo();
  const int historyBefore = historyCount();
  store().refuseSaves = true;
  tap(KSpots[0]);
  confirmTap();
  tools().finishBackgroundWork();
  store().refuseSaves = false;
  EXPECT_EQ(ui().count("onChangeNotSavedDiskFull"), 1);
  EXPECT_FALSE(tool->isBusy());
  EXPECT_EQ(tool->tapCount(), 0u);
  EXPECT_EQ(historyCount(), historyBefore);
  EXPECT_EQ(photo(), before);
}

// The step reads the old pixels around the disc from the tile's undo file; a damaged one refuses
// the step as a change that could not be undone, not as a full disk.
TEST_F(RetouchTaps, ADamagedUndoFileRefusesTheStepAndTellsTheUserItCannotBeUndone) {
  act(15, KEditToolDiscTap);
  // The photo written after loading becomes a step of its own, so that its tiles have undo files.
  editor().applyChanges("Spots", 0, 0);
  const std::vector<uint8_t> before = photo();
  const int historyBefore = historyCount();
  std::vector<uint8_t>& tile = store().blobs[image()->texture_presave_index[0]];
  tile.resize(tile.size() / 2);
  tap(KSpots[0]);
  confirmTap();
  tools().finishBackgroundWork();
  EXPECT_EQ(ui().count("onChangeCannotBeUndone"), 1);
  EXPECT_EQ(ui().count("onChangeNotSavedDiskFull"), 0);
  EXPECT_FALSE(tool->isBusy());
  EXPECT_EQ(historyCount(), historyBefore);
  EXPECT_EQ(photo(), before);
}

// A user interface that does not know the largest tap answers no value: the tap keeps its own size.
TEST_F(RetouchTaps, WithoutALargestTapFromTheUserInterfaceTheSpotIsStillRemoved) {
  tools().unansweredCodes = {146};
  tap(KSpots[0]);
  confirmTap();
  tools().finishBackgroundWork();
  const std::vector<uint8_t> after = photo();
  int darkLeft = 0;
  for (int y = KSpots[0].y - KSpotRadius; y <= KSpots[0].y + KSpotRadius; ++y)
    for (int x = KSpots[0].x - KSpotRadius; x <= KSpots[0].x + KSpotRadius; ++x)
      if (nearSpot(x, y, KSpotRadius) && after[(static_cast<size_t>(y) * KWidth + x) * 4] < 100) ++darkLeft;
  EXPECT_EQ(darkLeft, 0);
  EXPECT_EQ(historyName(historyCount() - 1), "Remove spots");
}

TEST_F(RetouchTaps, AQuickTapElsewhereCommitsTheWaitingTapAtFingerDown) {
  tap(KSpots[0]);
  setTime(time() + 0.1);
  touch(KSpots[1], KTouchBegan);
  EXPECT_EQ(tool->tapCount(), 1u) << "the first tap is committed before the second is confirmed";
  EXPECT_EQ(tool->waitingTapCount(), 1u);
  setTime(time() + 0.05);
  touch(KSpots[1], KTouchEnded);
  confirmTap();
  EXPECT_EQ(tool->tapCount(), 2u);
  tools().finishBackgroundWork();
}

TEST_F(RetouchTaps, ATapFollowedByADragMakesNoTap) {
  touch(KSpots[0], KTouchBegan);
  EXPECT_EQ(tool->waitingTapCount(), 1u);
  setTime(time() + 0.05);
  touch({KSpots[0].x + 40, KSpots[0].y}, KTouchMoved);
  EXPECT_EQ(tool->waitingTapCount(), 0u);
  touch({KSpots[0].x + 40, KSpots[0].y}, KTouchEnded);
  confirmTap();
  EXPECT_EQ(tool->tapCount(), 0u);
  EXPECT_FALSE(tool->isBusy());
}

// A tap on the plain photo finds nothing to remove: it leaves the photo and the history as they were,
// so that the next Undo takes back the last change a person saw.
TEST_F(RetouchTaps, ATapThatFindsNothingToRemoveLeavesNoStep) {
  const std::vector<uint8_t> before = photo();
  const int historyBefore = historyCount();
  tap({200, 300});
  confirmTap();
  tools().finishBackgroundWork();
  EXPECT_FALSE(tool->isBusy());
  EXPECT_EQ(historyCount(), historyBefore);
  EXPECT_EQ(photo(), before);
}

// A press is timed between its own down and up, however late the tool sees the release (a slow
// frame after the press keeps the loop busy for 0.6 s here): up to 0.25 s it is a tap and removes
// the spot as one step; a longer press removes nothing, neither now nor with the next tap.
struct TimedPress {
  double held;
  bool tap;
};

void PrintTo(const TimedPress& press, std::ostream* out) { *out << "held " << press.held << " s"; }

class RetouchTimedPresses : public RetouchTaps, public ::testing::WithParamInterface<TimedPress> {};

TEST_P(RetouchTimedPresses, AreTapsUpToAQuarterSecondOfTheirOwnTimes) {
  const TimedPress press = GetParam();
  const int historyBefore = historyCount();
  const double down = time();
  touch(KSpots[0], KTouchBegan, down);
  setTime(down + 0.6);
  touch(KSpots[0], KTouchEnded, down + press.held);
  confirmTap();
  tools().finishBackgroundWork();
  if (press.tap) {
    EXPECT_GT(darkestNear(KSpots[0]), 100) << "the spot is removed";
    EXPECT_EQ(historyCount(), historyBefore + 1);
    return;
  }
  EXPECT_EQ(darkestNear(KSpots[0]), KSpot) << "a press is no tap";
  EXPECT_EQ(historyCount(), historyBefore);
  tap(KSpots[1]);
  confirmTap();
  tools().finishBackgroundWork();
  EXPECT_GT(darkestNear(KSpots[1]), 100) << "the next tap removes its own spot";
  EXPECT_EQ(darkestNear(KSpots[0]), KSpot) << "and not the press's";
  EXPECT_EQ(historyCount(), historyBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Holds, RetouchTimedPresses,
                         ::testing::Values(TimedPress{0.02, true}, TimedPress{0.12, true}, TimedPress{0.2, true},
                                           TimedPress{0.4, false}),
                         [](const ::testing::TestParamInfo<TimedPress>& info) {
                           return "held_" + std::to_string(static_cast<int>(info.param.held * 1000)) + "ms";
                         });

// The screen still has the completion of a chain queued when the menu switches away (the detach
// completes the chain itself) and back. Run while the new tool's own step is working, that
// completion is dropped: the new chain stays busy and records nothing until its own completion.
TEST_F(RetouchTaps, ACompletionQueuedForADetachedToolIsDroppedByTheNextOne) {
  tap(KSpots[0]);
  confirmTap();
  tools().waitForBackgroundThreads();
  const std::vector<std::string> calls = ui().calls();
  const auto queued = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
    return call.rfind("runInBackgroundThread 39", 0) == 0;
  });
  ASSERT_NE(queued, calls.rend());
  // "runInBackgroundThread action endAction x y endX endY": the completion's arguments end the line.
  const double staleChain = std::stod(queued->substr(queued->rfind(' ') + 1));
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  tool = dynamic_cast<RetouchPhotoEditorTool*>(activeTool());
  ASSERT_NE(tool, nullptr);
  act(15, KEditToolSpotTap);
  act(19, 10 * editor().getImageScale() + 0.5);
  const int historyBefore = historyCount();

  // The new step waits inside its first progress report until the stale completion has run.
  std::mutex mutex;
  std::condition_variable changed;
  bool inside = false;
  bool release = false;
  ui().progressListener = [&](double) {
    std::unique_lock<std::mutex> lock(mutex);
    inside = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  };
  tap(KSpots[1]);
  confirmTap();
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(120), [&] { return inside; }));
  }
  testing::internal::CaptureStderr();
  editor().doAction(39, 2, staleChain);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(tool->isBusy()) << "the stale completion ended the new chain";
  EXPECT_EQ(historyCount(), historyBefore);
  EXPECT_EQ(log.find("Something wrong with TapRetouch"), std::string::npos) << log;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    release = true;
    changed.notify_all();
  }
  tools().finishBackgroundWork();
  ui().progressListener = nullptr;
  EXPECT_FALSE(tool->isBusy());
  EXPECT_EQ(historyCount(), historyBefore + 1);
  const std::vector<uint8_t> after = photo();
  EXPECT_GT(after[(static_cast<size_t>(KSpots[1].y) * KWidth + KSpots[1].x) * 4], 100) << "the new tap's spot is gone";
}

// The same completion reaching a new tool that has no chain of its own leaves it alone.
TEST_F(RetouchTaps, ACompletionQueuedForADetachedToolLeavesAnIdleNewToolAlone) {
  tap(KSpots[0]);
  confirmTap();
  tools().waitForBackgroundThreads();
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  ASSERT_TRUE(editor().switchToMenu(KMenuRemoval, true));
  const int historyBefore = historyCount();
  testing::internal::CaptureStderr();
  tools().finishBackgroundWork();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("Something wrong with TapRetouch"), std::string::npos) << log;
  EXPECT_EQ(historyCount(), historyBefore);
}

// Detach, apply and cancel on the main thread while a chain of two taps is inside its first step
// or between it and its completion: each returns. A cancel stops the chain, whose queued
// completion then drops the second tap; a detach ends the chain itself; an apply has nothing
// pending to apply (each tap is its own history step) and the chain goes on.
enum class ChainAfter { Cancelled, Detached, Continues };

struct ChainWait {
  const char* name;
  bool insideStep;
  std::function<void(PhotoEditorImpl&)> call;
  ChainAfter after;
};

class RetouchTapChainWaits : public RetouchTaps, public ::testing::WithParamInterface<int> {};

TEST_P(RetouchTapChainWaits, ReturnWithinTheBound) {
  static const ChainWait KCases[] = {
      {"cancel inside the step", true, [](PhotoEditorImpl& e) { e.doAction(40, 0, 0); }, ChainAfter::Cancelled},
      {"cancel between steps", false, [](PhotoEditorImpl& e) { e.doAction(40, 0, 0); }, ChainAfter::Cancelled},
      {"apply inside the step", true, [](PhotoEditorImpl& e) { e.doAction(9, 0, 0); }, ChainAfter::Continues},
      {"apply between steps", false, [](PhotoEditorImpl& e) { e.doAction(9, 0, 0); }, ChainAfter::Continues},
      {"detach inside the step", true, [](PhotoEditorImpl& e) { e.switchToMenu(KMenuDesktop, true); },
       ChainAfter::Detached},
      {"detach between steps", false, [](PhotoEditorImpl& e) { e.switchToMenu(KMenuDesktop, true); },
       ChainAfter::Detached},
  };
  const ChainWait& c = KCases[GetParam()];
  SCOPED_TRACE(c.name);
  std::mutex mutex;
  std::condition_variable changed;
  bool inside = false;
  ui().progressListener = [&](double) {
    const std::lock_guard<std::mutex> lock(mutex);
    inside = true;
    changed.notify_all();
  };
  const int historyBefore = historyCount();
  tap(KSpots[0]);
  confirmTap();
  tap(KSpots[1]);
  confirmTap();
  ASSERT_TRUE(tool->isBusy());
  if (c.insideStep) {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(120), [&] { return inside; })) << "the step reports progress";
  } else {
    tools().waitForBackgroundThreads();
  }
  {
    // As the editing screen asks: inside its scope, the GL lock held with the context.
    const GLViewLockScope glLock;
    const Watchdog watchdog(c.name, std::chrono::seconds(120));
    c.call(editor());
  }
  if (c.after == ChainAfter::Detached) {
    EXPECT_NE(activeTool(), tool);
    tools().finishBackgroundWork();
    ui().progressListener = nullptr;
    EXPECT_LE(historyCount(), historyBefore + 1) << "the second tap is dropped";
    return;
  }
  // After the steps still running have ended: they report progress to the listener.
  tools().finishBackgroundWork();
  ui().progressListener = nullptr;
  EXPECT_FALSE(tool->isBusy());
  if (c.after == ChainAfter::Cancelled) {
    EXPECT_EQ(tool->tapCount(), 0u) << "the second tap is dropped";
    EXPECT_LE(historyCount(), historyBefore + 1);
  } else {
    EXPECT_EQ(historyCount(), historyBefore + 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RetouchTapChainWaits, ::testing::Range(0, 6));

}  // namespace retouch_taps
}  // namespace mendora_test
