// The plug-in's controller: the host bar's height, layout after appearing, size changes and rotation blocking.
#include <memory>
#include <string>
#include <vector>

#include "SendalixViewControllerTest.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/TransitionCoordinator.h"

namespace sendalix_view_controller_test {
namespace {

using SendalixLayoutCalls = std::vector<std::string>;

struct SendalixTopBarRow {
  const char* name;
  platform::UserInterfaceIdiom idiom;
  ui::Size rootSize;
  // Where the host placed the guide view; negative: no guide.
  double guideTop;
  double expected;
};

// A guide the host has not laid out yet (at 20) gives the bar's usual height: 32 only on a phone
// held sideways; a laid-out guide gives its own position.
TEST_F(SendalixViewControllerTest, TopBarHeightComesFromTheGuideViewOrTheDevicesUsualBar) {
  loadController();
  const SendalixTopBarRow rows[] = {
      {"no guide", platform::UserInterfaceIdiom::Phone, {320, 480}, -1, 0},
      {"phone landscape", platform::UserInterfaceIdiom::Phone, {480, 320}, 20, 32},
      {"phone portrait", platform::UserInterfaceIdiom::Phone, {320, 480}, 20, 44},
      {"tablet landscape", platform::UserInterfaceIdiom::Pad, {1024, 768}, 20, 44},
      {"tablet portrait", platform::UserInterfaceIdiom::Pad, {768, 1024}, 20, 44},
      {"laid out on a landscape phone", platform::UserInterfaceIdiom::Phone, {480, 320}, 64, 64},
      {"laid out at the lowest usual top", platform::UserInterfaceIdiom::Phone, {320, 480}, 32, 32},
  };
  for (const SendalixTopBarRow& row : rows) {
    SysInfoTestApi::ScopedProfile rowDevice(
        SysInfoTestApi::profile(row.idiom, row.rootSize.width, row.rootSize.height, 1));
    controller->view().setFrame(ui::Rect({0, 0}, row.rootSize));
    std::unique_ptr<ui::View> guide;
    if (row.guideTop >= 0) guide = std::make_unique<ui::View>(ui::Rect(0, row.guideTop, row.rootSize.width, 1));
    controller->setTopLayoutGuideView(guide.get());
    EXPECT_EQ(controller->getExtensionTopBarHeight(), row.expected) << row.name;
    controller->setTopLayoutGuideView(nullptr);
  }
}

TEST_F(SendalixViewControllerTest, OnlyTheFirstLayoutAfterAppearingRefitsTheControls) {
  loadController();
  controller->viewDidLayoutSubviews();
  controller->viewWillAppear(false);
  controller->viewDidLayoutSubviews();
  controller->viewDidLayoutSubviews();
  EXPECT_EQ(rootMenuCalls({"showAdditionalControlsIfNeeded", "updateControlsOnRotateToFitWindowSize"}),
            (SendalixLayoutCalls{"showAdditionalControlsIfNeeded", "updateControlsOnRotateToFitWindowSize:320,480"}));
}

struct SendalixSizeChangeRow {
  const char* name;
  bool inBackground;
  SendalixLayoutCalls rotationCalls;
};

// The GL view hears of the begin of a rotation (touches cancelled, the engine told) only while the
// host has the plug-in in front; the controls and the end of the rotation follow in either case.
TEST_F(SendalixViewControllerTest, SizeChangeInTheBackgroundSendsNoBeginRotationNotice) {
  const SendalixSizeChangeRow rows[] = {
      {"in front", false, {"doAction 84 0 0 (main)", "doAction 110 1 0 (main)", "doAction 110 0 0 (main)"}},
      {"in the background", true, {"doAction 110 0 0 (main)"}},
  };
  for (const SendalixSizeChangeRow& row : rows) {
    loadController();
    ASSERT_TRUE(switchEngineTo(KMenuRemoval));
    if (row.inBackground) controller->appDidEnterBackground();
    ui::TransitionCoordinator coordinator(0);
    controller->viewWillTransitionToSize({480, 320}, coordinator);
    coordinator.run([this] { controller->view().setFrame(ui::Rect(0, 0, 480, 320)); });
    mainLoop.advanceByFrames(0.5);
    EXPECT_TRUE(pumpUntilIdle());
    EXPECT_EQ(rootMenuCalls({"updateControlsOnRotateToFitWindowSize"}),
              (SendalixLayoutCalls{"updateControlsOnRotateToFitWindowSize:480,320"}))
        << row.name;
    EXPECT_EQ(takeToolCalls({"doAction 84", "doAction 110"}), row.rotationCalls) << row.name;
    releaseController();
  }
}

// The square made at load covers the view turned either way; a window grown past it gets a square of
// its new larger side, centred, so that the picture never leaves the part the GL view covers.
TEST_F(SendalixViewControllerTest, AViewGrownPastTheSquareGetsALargerOne) {
  loadController();
  ui::TransitionCoordinator turned(0);
  controller->viewWillTransitionToSize({480, 320}, turned);
  turned.run([this] { controller->view().setFrame(ui::Rect(0, 0, 480, 320)); });
  mainLoop.advanceByFrames(0.5);
  EXPECT_EQ(controller->glView()->frame().size, (ui::Size{480, 480}));

  ui::TransitionCoordinator grown(0);
  controller->viewWillTransitionToSize({1024, 768}, grown);
  grown.run([this] { controller->view().setFrame(ui::Rect(0, 0, 1024, 768)); });
  mainLoop.advanceByFrames(0.5);
  EXPECT_EQ(controller->glView()->frame(), ui::Rect(0, -128, 1024, 1024));
}

// While a wait cursor shows, a size change must not disturb the work: the GL view is not laid out
// again and the host hears that the screen does not turn.
TEST_F(SendalixViewControllerTest, FitToScreenDoesNothingWhileAWaitCursorShows) {
  loadController();
  OpenGLRetouchView& glView = *controller->glView();
  glView.layoutIfNeeded();
  controller->displayProcessingWaitCursor();
  controller->fitToScreen();
  EXPECT_FALSE(glView.needsLayout());
  EXPECT_FALSE(controller->shouldAutorotate());

  controller->removeWaitCursor();
  controller->fitToScreen();
  EXPECT_TRUE(glView.needsLayout());
  EXPECT_TRUE(controller->shouldAutorotate());
}

}  // namespace
}  // namespace sendalix_view_controller_test
