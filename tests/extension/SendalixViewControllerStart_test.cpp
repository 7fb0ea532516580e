// The plug-in's controller: building the editing screen, the host's activity, memory warnings and the teardown.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/UserInterface/MendoraUserInterface.h"
#include "SendalixViewControllerTest.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/HeadlessGLContext.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"

namespace sendalix_view_controller_test {
namespace {

using SendalixStartCalls = std::vector<std::string>;

TEST_F(SendalixViewControllerTest, ViewDidLoadBuildsTheScreenInOrderOnTheStartScreensMenu) {
  controller = std::make_unique<SendalixViewController>([] { return platform::HeadlessGLContext::create(); }, [this] {
    rootMenu().note("engine user interface");
    return MendoraUserInterface::createUserInterface();
  });
  controller->view();

  // The margins keep room for twice the top bar (44 points) and for the bottom container (47).
  EXPECT_EQ(rootMenuCalls({"GL view", "no GL view", "updateBottomContainerView", "engine user interface",
                           "setNewImageTopMargin"}),
            (SendalixStartCalls{"GL view ready", "updateBottomContainerView", "engine user interface",
                                "setNewImageTopMargin:88,0,47,0"}));
  EXPECT_EQ(g_RetouchMainView, controller.get());
  EXPECT_EQ(controller->activeMenu(), KMenuStartScreen);
  EXPECT_EQ(getPhotoEditor()->getActiveMenu(), KMenuStartScreen);
  EXPECT_TRUE(controller->canRotate());

  // A square of the larger side, centred, covers the 320 x 480 view in either orientation.
  const OpenGLRetouchView& glView = *controller->glView();
  EXPECT_EQ(glView.frame().size, (ui::Size{480, 480}));
  EXPECT_EQ(glView.center(), (ui::Point{160, 240}));
  EXPECT_EQ(glView.autoresizingMask(), 45u);
  EXPECT_EQ(controller->view().backgroundColor(), ui::Color::rgb(26, 30, 41));
}

struct SendalixHostNoticeRow {
  const char* away;
  const char* back;
  // Whether the view stops drawing while away.
  bool stops;
};

// A window that loses the focus is still seen and keeps drawing; minimised or hidden it stops the
// drawing and marks the view as in the background, the controller's own delayed start leaving the
// timer off, and restored it starts again and draws at once.
TEST_F(SendalixViewControllerTest, HostNoticesStopAndRestartDrawingOnlyForAHiddenWindow) {
  loadController();
  const OpenGLRetouchView& glView = *controller->glView();
  const SendalixHostNoticeRow rows[] = {
      {ui::kApplicationWillResignActiveNotification, ui::kApplicationDidBecomeActiveNotification, false},
      {ui::kApplicationDidEnterBackgroundNotification, ui::kApplicationWillEnterForegroundNotification, true},
  };
  for (const SendalixHostNoticeRow& row : rows) {
    controller->startAnimationWithDelay();
    ASSERT_TRUE(glView.isAnimating());
    platform::NotificationCenter::defaultCenter().post(row.away);
    EXPECT_EQ(glView.isAnimating(), !row.stops) << row.away;
    EXPECT_EQ(glView.isApplicationInBackground(), row.stops) << row.away;
    controller->startAnimation();
    mainLoop.advance(1);
    EXPECT_EQ(glView.isAnimating(), !row.stops) << "a delayed start only while seen: " << row.away;
    const uint64_t framesBefore = ui::Layer::changeCount();
    platform::NotificationCenter::defaultCenter().post(row.back);
    EXPECT_TRUE(glView.isAnimating()) << row.back;
    EXPECT_FALSE(glView.isApplicationInBackground()) << row.back;
    if (row.stops) {
      EXPECT_NE(ui::Layer::changeCount(), framesBefore) << "a frame shown at once: " << row.back;
    }
  }
}

TEST_F(SendalixViewControllerTest, MemoryWarningReleasesTheEnginesTemporaryResources) {
  loadController();
  ASSERT_TRUE(switchEngineTo(KMenuRemoval));
  controller->didReceiveMemoryWarning();
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(takeToolCalls({"releaseTempResources"}), (SendalixStartCalls{"releaseTempResources (main)"}));
}

// After the teardown nothing of the first controller is left installed; the second one gets its own
// root menu, editor and GL view, and a removal runs on them to its end.
TEST_F(SendalixViewControllerTest, ASecondControllerInTheProcessStartsAfresh) {
  loadController();
  const int menusBefore = SendalixRecordingRootMenu::made;
  const int toolsBefore = tools->created;
  controller->performInEngineScope("building a program", [] { g_programs.init(); g_programs[KNoTexProgram]; });
  ASSERT_NE(g_global_programs[KNoTexProgram], 0u);
  releaseController();
  EXPECT_EQ(std::count(std::begin(g_global_programs), std::end(g_global_programs), 0u), KProgramsCount)
      << "the programs of the first context are gone";
  EXPECT_EQ(RootMenu::installedRootMenu(), nullptr);
  EXPECT_EQ(SendalixRecordingRootMenu::alive, 0);
  EXPECT_EQ(g_RetouchMainView, nullptr);
  EXPECT_EQ(OpenGLRetouchView::live(), nullptr);
  EXPECT_EQ(tools->lastMade.count(KMenuStartScreen), 0u) << "the editor went with its tools";

  loadController();
  EXPECT_EQ(SendalixRecordingRootMenu::made, menusBefore + 1);
  EXPECT_EQ(g_RetouchMainView, controller.get());
  EXPECT_EQ(OpenGLRetouchView::live(), controller->glView());
  EXPECT_GT(tools->created, toolsBefore);
  ASSERT_TRUE(switchEngineTo(KMenuRemoval));
  controller->startRetouching();
  EXPECT_TRUE(pumpUntil([this] { return !controller->isProcessing(); }));
  EXPECT_EQ(takeToolCalls({"doAction 37", "doAction 41"}),
            (SendalixStartCalls{"doAction 37 0 0 (worker)", "doAction 41 0 0 (main)"}));
}

}  // namespace
}  // namespace sendalix_view_controller_test
