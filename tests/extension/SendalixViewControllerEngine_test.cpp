// The plug-in's controller as the engine's user interface: the removal run, the background runners, notices and menu switches.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "SendalixViewControllerTest.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/Bundle.h"
#include "platform/GLContext.h"
#include "platform/TestMarkers.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/ThreadGate.h"

namespace sendalix_view_controller_test {
namespace {

using SendalixEngineCalls = std::vector<std::string>;

class SendalixViewControllerEngineTest : public SendalixViewControllerTest {
 protected:
  void SetUp() override {
    SendalixViewControllerTest::SetUp();
    platform::setTestMarkerObserver([this](const std::string& marker) {
      std::lock_guard<std::mutex> lock(m_markersMutex);
      m_markers.push_back(marker);
    });
    loadController();
    ASSERT_TRUE(switchEngineTo(KMenuRemoval));
  }
  void TearDown() override {
    gate.open();
    SendalixViewControllerTest::TearDown();
    platform::setTestMarkerObserver(nullptr);
  }
  SendalixEngineCalls markers() {
    std::lock_guard<std::mutex> lock(m_markersMutex);
    return m_markers;
  }
  mendora_test::RecordingTool& removalTool() { return *tools->lastMade.at(KMenuRemoval); }
  // The engine's answer to "is something marked for removal?".
  void answerRemovalPending(double answer) { removalTool().actionAnswers[32] = answer; }
  bool removalEnded() {
    return pumpUntil([this] { return !controller->isProcessing() && controller->runningJobs() == 0; });
  }
  // Tool calls of the given action prefix block in the gate.
  void closeGateOn(const std::string& prefix) {
    toolCallHook = [pass = gate.passage(), prefix](const std::string& call) {
      if (call.rfind(prefix, 0) == 0) pass();
    };
  }

  testsupport::ThreadGate gate;

 private:
  std::mutex m_markersMutex;
  SendalixEngineCalls m_markers;
};

// Both presses come while a background action holds the engine, so both wait in the view's queue;
// the first press has claimed the run by then and the second finds it taken.
TEST_F(SendalixViewControllerEngineTest, TwoQuickGoPressesStartOneRemoval) {
  answerRemovalPending(1);
  closeGateOn("doAction 177");
  controller->createNewBackgroundThreadWithGlContext({177, 0, 0, 0, 0, 0});
  ASSERT_TRUE(pumpUntil([this] { return gate.entered(); }));
  controller->startRetouching();
  controller->startRetouching();
  gate.open();
  ASSERT_TRUE(removalEnded());
  EXPECT_EQ(takeToolCalls({"doAction 32", "doAction 37", "doAction 41"}),
            (SendalixEngineCalls{"doAction 32 0 0 (main)", "doAction 37 0 0 (worker)", "doAction 41 0 0 (main)"}));
  EXPECT_EQ(rootMenuCalls({"handleRetouchFinished"}), (SendalixEngineCalls{"handleRetouchFinished"}));
  EXPECT_EQ(markers(), (SendalixEngineCalls{"removal started", "removal done"}));
}

struct SendalixRemovalPendingRow {
  double answer;
  bool waitCursor;
};

// The engine's answer only decides the wait cursor: the removal runs either way.
TEST_F(SendalixViewControllerEngineTest, RemovalRunsWithOrWithoutAWaitCursorByTheEnginesAnswer) {
  const std::string processing = platform::Bundle::mainBundle().localizedString("Processing...");
  for (const SendalixRemovalPendingRow row : {SendalixRemovalPendingRow{0, false}, SendalixRemovalPendingRow{1, true}}) {
    answerRemovalPending(row.answer);
    const size_t progressBefore = rootMenuCalls({"showProgressViewWithTitle"}).size();
    controller->startRetouching();
    ASSERT_TRUE(removalEnded());
    const SendalixEngineCalls progress = rootMenuCalls({"showProgressViewWithTitle"});
    EXPECT_EQ(progress.size() - progressBefore, row.waitCursor ? 1u : 0u) << "answer " << row.answer;
    if (row.waitCursor) {
      EXPECT_EQ(progress.back(), "showProgressViewWithTitle:" + processing + ",0,2,0");
    }
    // With the recording tools nothing takes the wait cursor away, so rotation stays blocked.
    EXPECT_EQ(controller->canRotate(), !row.waitCursor) << "answer " << row.answer;
    EXPECT_EQ(takeToolCalls({"doAction 37", "doAction 41"}),
              (SendalixEngineCalls{"doAction 37 0 0 (worker)", "doAction 41 0 0 (main)"}))
        << "answer " << row.answer;
    controller->removeWaitCursor();
  }
}

// The removal's job makes no context current and holds no lock of the view: the removal tool takes
// them itself around its GL work, and the main thread draws meanwhile.
TEST_F(SendalixViewControllerEngineTest, RemovalRunsOutsideTheViewsScope) {
  std::atomic<bool> contextCurrent{true};
  std::atomic<bool> scopeFree{false};
  toolCallHook = [&](const std::string& call) {
    if (call.rfind("doAction 37", 0) != 0) return;
    contextCurrent = platform::GLContext::engineContext()->isCurrent();
    scopeFree = controller->glView()->tryScope().isHeld();
  };
  controller->startRetouching();
  ASSERT_TRUE(removalEnded());
  EXPECT_FALSE(contextCurrent);
  EXPECT_TRUE(scopeFree);
}

struct SendalixZoomRow {
  platform::UserInterfaceIdiom idiom;
  std::string title;
};

TEST_F(SendalixViewControllerEngineTest, ZoomNoticeShowsThePercentageTitledZoomOnlyOnAPhone) {
  EXPECT_EQ(SendalixViewController::zoomText(1.5f), "150%");
  EXPECT_EQ(SendalixViewController::zoomText(0.254f), "25%");
  const std::string zoom = platform::Bundle::mainBundle().localizedString("Zoom");
  for (const SendalixZoomRow& row : {SendalixZoomRow{platform::UserInterfaceIdiom::Phone, zoom},
                                     SendalixZoomRow{platform::UserInterfaceIdiom::Pad, ""}}) {
    SysInfoTestApi::ScopedProfile rowDevice(SysInfoTestApi::profile(row.idiom, 320, 480, 1));
    controller->notifyZoomChanged();
    EXPECT_TRUE(pumpUntilIdle());
    mainLoop.advance(0);
    EXPECT_EQ(rootMenuCalls({"showInfoViewWithTitle"}).back(), "showInfoViewWithTitle:" + row.title + ",100%,0");
  }
}

TEST_F(SendalixViewControllerEngineTest, EveryMenuSwitchIsAllowedWithoutTellingTheRootMenu) {
  for (int menu = -1; menu <= 20; ++menu) EXPECT_TRUE(controller->canSwitchToMenu(menu)) << menu;
  EXPECT_TRUE(rootMenuCalls({"handleActiveMenuChangingTo"}).empty());
}

struct SendalixBackgroundRunRow {
  const char* name;
  bool withGlContext;
  BackgroundAction request;
  SendalixEngineCalls calls;
  bool canRotateAfter;
};

// A follow-up of 0 means none; a GL run without one leaves rotation blocked until the next wait
// cursor goes.
TEST_F(SendalixViewControllerEngineTest, BackgroundRunsPerformTheActionAndOnlyARequestedFollowUp) {
  const SendalixBackgroundRunRow rows[] = {
      {"plain", false, {39, 1, 0, 0, 0, 0}, {"doAction 39 1 0 (worker)"}, true},
      {"plain with follow-up", false, {39, 1, 0, 39, 2, 0}, {"doAction 39 1 0 (worker)", "doAction 39 2 0 (main)"}, true},
      {"GL", true, {177, 3, 4, 0, 0, 0}, {"doAction 177 3 4 (worker)"}, false},
      {"GL with follow-up", true, {177, 3, 4, 39, 2, 5}, {"doAction 177 3 4 (worker)", "doAction 39 2 5 (main)"}, true},
  };
  for (const SendalixBackgroundRunRow& row : rows) {
    if (row.withGlContext)
      controller->createNewBackgroundThreadWithGlContext(row.request);
    else
      controller->createNewBackgroundThread(row.request);
    EXPECT_TRUE(pumpUntilIdle()) << row.name;
    EXPECT_EQ(takeToolCalls({"doAction 39", "doAction 177"}), row.calls) << row.name;
    EXPECT_EQ(controller->canRotate(), row.canRotateAfter) << row.name;
    controller->removeWaitCursor();
  }
}

// A run that ended before anyone pumped left its follow-up on the main loop: pumping until idle
// runs that follow-up before it calls the controller idle.
TEST_F(SendalixViewControllerEngineTest, PumpingUntilIdleRunsTheFollowUpAnEndedRunHandedOver) {
  controller->createNewBackgroundThread({39, 1, 0, 39, 2, 0});
  testsupport::LoadScaledDeadline deadline(std::chrono::seconds(30));
  while (controller->runningJobs() != 0 && !deadline.passed()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(controller->runningJobs(), 0) << "the run did not end within " << deadline.waitedSeconds() << " s";
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(takeToolCalls({"doAction 39"}), (SendalixEngineCalls{"doAction 39 1 0 (worker)", "doAction 39 2 0 (main)"}))
      << "idle before the handed-over follow-up ran";
}

TEST_F(SendalixViewControllerEngineTest, GLRunBlocksRotationFromItsRequestUntilItsFollowUpHasRun) {
  closeGateOn("doAction 177");
  controller->createNewBackgroundThreadWithGlContext({177, 0, 0, 39, 2, 0});
  EXPECT_FALSE(controller->shouldAutorotate()) << "blocked before the job runs";
  ASSERT_TRUE(pumpUntil([this] { return gate.entered(); }));
  EXPECT_FALSE(controller->shouldAutorotate());
  gate.open();
  ASSERT_TRUE(pumpUntil([this] { return controller->shouldAutorotate(); }));
  EXPECT_EQ(takeToolCalls({"doAction 39"}), (SendalixEngineCalls{"doAction 39 2 0 (main)"}));
}

}  // namespace
}  // namespace sendalix_view_controller_test
