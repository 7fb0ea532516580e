// The removal run beside the render loop: frames go on while the algorithm runs, the tool's waits give way, the cross-fade ends.
#include "RetouchRunTest.h"
#include "tests/support/Watchdog.h"

#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "algotest/algorithms/selection/RetouchProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace mendora_test {
namespace {

// Generous: software GL under the sanitizers on a loaded machine. A wait that holds what the run
// needs never returns at all, so the bound only has to be finite.
constexpr auto KBound = std::chrono::seconds(60);

// A one-way flag with a bounded wait, for the hand-overs between the test, run and algorithm threads.
class Signal {
 public:
  void set() {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_set = true;
    }
    m_changed.notify_all();
  }
  bool waitFor(std::chrono::seconds bound) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, bound, [this] { return m_set; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_set = false;
};

class RetouchRunThreads : public RetouchRun {
 protected:
  void SetUp() override {
    RetouchRun::SetUp();
    if (HasFatalFailure()) return;
    m_main = std::this_thread::get_id();
    brush({1000, 700}, {1060, 720});
  }
  void TearDown() override {
    ui().undoSaveListener = nullptr;
    ui().progressListener = nullptr;
    tools().drawFrame = nullptr;
    tools().frameListener = nullptr;
    RetouchRun::TearDown();
  }
  bool onRunThread() const { return std::this_thread::get_id() != m_main; }

  std::thread::id m_main;
};

TEST_F(RetouchRunThreads, TheRenderLoopDrawsWhileTheAlgorithmRunsAndSkipsOnlyWhileTheRegionIsRead) {
  // Phases of the run as its own thread and the algorithm's threads report them.
  enum Phase { KStarting, KLocked, KAlgorithm };
  std::atomic<int> phase{KStarting};
  Signal skippedWhileLocked;
  Signal drawnWhileAlgorithmRuns;
  int skippedBeforeAlgorithm = 0;
  int drawnWhileAlgorithm = 0;
  int skippedAfterADrawnAlgorithmFrame = 0;

  // The screen save (inside the locked steps) waits until the render loop skipped a frame.
  ui().undoSaveListener = [&](int) {
    if (!onRunThread() || phase.load() != KStarting) return;
    phase = KLocked;
    EXPECT_TRUE(skippedWhileLocked.waitFor(KBound)) << "no frame was skipped while the run held the GL lock";
  };
  // The algorithm's first report waits until a frame was drawn: it runs without lock and context.
  ui().progressListener = [&](double) {
    int expected = KLocked;
    if (!phase.compare_exchange_strong(expected, KAlgorithm)) return;
    EXPECT_TRUE(drawnWhileAlgorithmRuns.waitFor(KBound)) << "no frame was drawn while the algorithm ran";
  };
  tools().drawFrame = [&] { editor().redraw(); };
  tools().frameListener = [&](bool drawn) {
    if (phase.load() != KAlgorithm) {
      if (!drawn) {
        ++skippedBeforeAlgorithm;
        skippedWhileLocked.set();
      }
      return;
    }
    if (drawn) {
      ++drawnWhileAlgorithm;
      drawnWhileAlgorithmRuns.set();
    } else if (drawnWhileAlgorithm > 0) {
      // A frame drawn in this phase proves the locked steps were over before this frame began.
      ++skippedAfterADrawnAlgorithmFrame;
    }
  };
  const int historyBefore = editor().getNumHistoryItems();

  runRemoval();

  EXPECT_EQ(phase.load(), KAlgorithm);
  EXPECT_GE(skippedBeforeAlgorithm, 1);
  EXPECT_GE(drawnWhileAlgorithm, 1);
  EXPECT_EQ(skippedAfterADrawnAlgorithmFrame, 0) << "the algorithm or the end of the run held the GL lock";
  EXPECT_EQ(editor().getNumHistoryItems(), historyBefore + 1) << "the run still completed";
  EXPECT_EQ(SynchronizeGlViewObj::getSynchronizeGlViewObj()->smartlock(), 0) << "the run gave the GL lock back";
  SynchronizeGlViewObj::getSynchronizeGlViewObj()->unlock();
}

// What the test thread asks of the tool while a run is under way, and whether it keeps the result.
enum class Wait { KCancel, KDetach, KApply };

class RetouchRunWaits : public RetouchRunThreads, public testing::WithParamInterface<Wait> {
 protected:
  // Runs the wait on the test thread; a wait that never returns ends the process.
  void waitFor(Wait wait) {
    const Watchdog watchdog("the wait for the run", KBound);
    switch (wait) {
      case Wait::KCancel: editor().doAction(40, 0, 0); break;
      case Wait::KDetach: EXPECT_TRUE(editor().switchToMenu(KMenuDesktop, false)); break;
      case Wait::KApply: editor().doAction(9, 0, 0); break;
    }
  }
  // As the editing screen asks: inside its scope, the GL lock held with the context current.
  void waitInScreenScope(Wait wait) {
    const GLViewLockScope glLock;
    waitFor(wait);
  }
};

// Before its locked steps: the run has set busy and waits for the GL lock, which the test thread
// holds as the editing screen does for every call. Cancel and detach lend lock and context, so
// the run can take them, reach its stop and end. Apply does not stop the run: it is covered while
// the algorithm runs.
class RetouchRunStoppingWaits : public RetouchRunWaits {};

TEST_P(RetouchRunStoppingWaits, BeforeTheLockedStepsTheWaitLeavesLockAndContextToTheRun) {
  const Wait wait = GetParam();
  Signal runStarted;
  ui().undoSaveListener = [&](int) {
    if (onRunThread()) runStarted.set();
  };
  {
    const GLViewLockScope glLock;
    ui().doUICommand(37, 1, 0);
    const auto until = std::chrono::steady_clock::now() + KBound;
    while (!tool->isBusy() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_TRUE(tool->isBusy());
    waitInScreenScope(wait);
  }
  EXPECT_TRUE(runStarted.waitFor(KBound)) << "the run got lock and context during the wait";
  if (wait == Wait::KCancel) {
    EXPECT_FALSE(tool->isBusy());
  }
  tools().finishBackgroundWork();
}

// Inside its locked steps: the run holds the GL lock (so the screen's calls wait in its queue; here
// the test thread asks without the lock) and waits for the context, which the test thread holds
// until its wait lends it.
TEST_P(RetouchRunWaits, InsideTheLockedStepsTheWaitLendsTheRunTheContext) {
  const Wait wait = GetParam();
  ui().doUICommand(37, 1, 0);
  SynchronizeGlViewObj* glLock = SynchronizeGlViewObj::getSynchronizeGlViewObj();
  bool runHoldsTheLock = false;
  const auto until = std::chrono::steady_clock::now() + KBound;
  while (!runHoldsTheLock && std::chrono::steady_clock::now() < until) {
    runHoldsTheLock = glLock->smartlock() != 0;
    if (!runHoldsTheLock) {
      glLock->unlock();
      std::this_thread::yield();
    }
  }
  ASSERT_TRUE(runHoldsTheLock);
  waitFor(wait);
  if (wait != Wait::KDetach) {
    EXPECT_FALSE(tool->isBusy()) << "a detached tool is gone";
  }
  tools().finishBackgroundWork();
}

// A cancel needs no context afterwards: sent from a thread without it, it waits all the same.
TEST_F(RetouchRunThreads, InsideTheLockedStepsACancelReturnsOnceTheRunHasStopped) {
  Signal inside;
  ui().undoSaveListener = [&](int) {
    if (!onRunThread()) return;
    inside.set();
    const auto until = std::chrono::steady_clock::now() + KBound;
    while (!tool->shouldTerminate() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  };
  context().releaseCurrent();
  ui().doUICommand(37, 1, 0);
  ASSERT_TRUE(inside.waitFor(KBound));
  const auto start = std::chrono::steady_clock::now();
  editor().doAction(40, 0, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, KBound);
  EXPECT_FALSE(tool->isBusy());
  ASSERT_TRUE(context().makeCurrent());
  const std::vector<uint8_t> before = photo();
  tools().finishBackgroundWork();
  EXPECT_EQ(photo(), before) << "the cancelled run changed nothing";
}

// After its locked steps: the algorithm runs without lock and context; cancel and detach stop it,
// apply waits for its end. The test thread asks inside the screen's scope: the wait lends it.
TEST_P(RetouchRunWaits, WhileTheAlgorithmRunsTheWaitReturnsWithinTheBound) {
  const Wait wait = GetParam();
  Signal algorithmRuns;
  Signal asked;
  std::atomic<bool> first{true};
  ui().progressListener = [&](double) {
    if (!first.exchange(false)) return;
    algorithmRuns.set();
    // Stopping runs go on once told; apply lets the run go on at once.
    if (wait != Wait::KApply) {
      EXPECT_TRUE(asked.waitFor(KBound));
    }
  };
  context().releaseCurrent();
  ui().doUICommand(37, 1, 0);
  ASSERT_TRUE(algorithmRuns.waitFor(KBound));
  ASSERT_TRUE(context().makeCurrent());
  std::thread release([&] {
    const auto until = std::chrono::steady_clock::now() + KBound;
    while (!tool->shouldTerminate() && wait != Wait::KApply && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
    asked.set();
  });
  waitInScreenScope(wait);
  release.join();
  if (wait != Wait::KDetach) {
    EXPECT_FALSE(tool->isBusy()) << "a detached tool is gone";
  }
  tools().finishBackgroundWork();
}

std::string waitName(const testing::TestParamInfo<Wait>& info) {
  switch (info.param) {
    case Wait::KCancel: return "Cancel";
    case Wait::KDetach: return "Detach";
    case Wait::KApply: return "Apply";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(CancelDetachApply, RetouchRunWaits, testing::Values(Wait::KCancel, Wait::KDetach, Wait::KApply),
                         waitName);
INSTANTIATE_TEST_SUITE_P(CancelDetach, RetouchRunStoppingWaits, testing::Values(Wait::KCancel, Wait::KDetach), waitName);

TEST_F(RetouchRunThreads, TheCrossFadeRunsWhenEnabledAndTheSavedScreenGoesEitherWay) {
  runRemoval();
  EXPECT_TRUE(tool->isFadeAnimationInProgress()) << "the saved screen fades into the result";
  EXPECT_EQ(ui().count("onSavedScreenReleased"), 0);
  for (int frame = 0; frame < 3; ++frame) {
    setTime(time() + 0.3);
    editor().redraw();
  }
  EXPECT_FALSE(tool->isFadeAnimationInProgress());
  EXPECT_EQ(ui().count("onSavedScreenReleased"), 1) << "the fade's end tells the screens once";

  ui().restoreScreenAfterProcessing = false;
  brush({300, 300}, {340, 320});
  ui().clearCalls();
  runRemoval();
  EXPECT_FALSE(tool->isFadeAnimationInProgress());
  EXPECT_EQ(ui().count("onSavedScreenReleased"), 1) << "without the fade the screens hear it at once";
}

TEST_F(RetouchRunThreads, ACancelledRunTellsTheScreensTheSavedScreenIsGone) {
  ui().clearCalls();
  std::thread canceller;
  std::atomic<bool> first{true};
  ui().progressListener = [&](double) {
    if (first.exchange(false)) canceller = std::thread([&] { editor().doAction(40, 0, 0); });
  };
  runRemoval();
  ASSERT_TRUE(canceller.joinable());
  canceller.join();
  EXPECT_EQ(ui().count("onSavedScreenReleased"), 1);
  EXPECT_FALSE(tool->isFadeAnimationInProgress());
}

TEST_F(RetouchRunThreads, TheSelectionAlgorithmsReportProgressThroughTheToolWhileItIsAttached) {
  image_algorithm::notifyRetouchProgress(0.25);
  EXPECT_EQ(ui().progress(), std::vector<double>{0.25});
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, true));
  image_algorithm::notifyRetouchProgress(0.5);
  EXPECT_EQ(ui().progress(), std::vector<double>{0.25}) << "the detached tool took its hook away";
}

}  // namespace
}  // namespace mendora_test
