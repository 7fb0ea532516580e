// The plug-in's root menu on a phone and a tablet: its bars, information panel, waits and hints
// under the host's 44-point bar, the bar height read again where the host may have changed it,
// no Home, and the phone loupe laid out for each turn.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RootMenuExtensionTest.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/UIMenu/CreatorlessMenus/ApplyMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/NavigationController.h"

namespace editing_root_menu_test {
namespace {

constexpr double kRootMenuExtensionHostBar = RootMenuExtensionHostScreen::KHostBarHeight;

// The frame of every shown view below the view, depth first.
void rootMenuExtensionCollectFrames(const ui::View& view, std::vector<ui::Rect>& frames) {
  // Walks the tree depth first and in subview order, pushing each parent's frame before its
  // children's, so two trees give equal vectors only when their shown frames match in the same
  // order.
  for (const auto& subview : view.subviews()) {
    // A hidden view is skipped together with its whole subtree, so a hidden part of the loupe
    // counts for neither tree.
    if (subview->isHidden()) continue;
    frames.push_back(subview->frame());
    rootMenuExtensionCollectFrames(*subview, frames);
  }
}

using RootMenuExtensionScreen = RootMenuExtensionTest;

// The host screen answers 44 by default, so the top bar's frame is (0, 44, root width, 44) and the
// information panel starts at y 44 on both devices.
TEST_P(RootMenuExtensionScreen, TheBarsAndTheInformationPanelSitUnderTheHostBar) {
  const ui::Size root = rootView().frame().size;
  ui::View* topBar = rootMenu().getToolbarView();
  ASSERT_NE(topBar, nullptr);
  EXPECT_EQ(topBar->frame(), ui::Rect(0, kRootMenuExtensionHostBar, root.width, 44));
  EXPECT_EQ(topBar->backgroundColor(), ui::Color::rgb(34, 39, 53));
  EXPECT_EQ(EditingRootMenuTransientTestApi(rootMenu()).infoPanel()->frame().origin,
            ui::Point(0, kRootMenuExtensionHostBar));
  // The bottom container's return and, on a phone, the apply bar's hiding slide are over.
  mainLoop.advance(1);
  // On a phone the apply bar is added to the root view but parked with its top at the root's
  // height, just below the bottom edge. A tablet gets no apply bar at all.
  if (isPhone()) {
    ApplyMenu* applyBar = RootMenuExtensionTestApi::applyBar(rootMenu());
    ASSERT_NE(applyBar, nullptr);
    EXPECT_EQ(applyBar->getView()->superview(), &rootView());
    EXPECT_EQ(applyBar->getView()->frame().origin.y, root.height) << "made hidden below the root view";
    EXPECT_FALSE(applyBar->isVisible());
  } else {
    EXPECT_EQ(RootMenuExtensionTestApi::applyBar(rootMenu()), nullptr);
  }
  // Once the slides are over, the global animation count is back to zero.
  EXPECT_EQ(g_ui_animation_counter, 0);
}

// A Home press must record no call on the host screen and leave the same controller on top of the
// navigation stack.
TEST_P(RootMenuExtensionScreen, HomeLeavesNothingAndTheOtherCommandsStillAct) {
  const ui::ViewController* shown = host.navigation.topViewController();
  ui::View home;
  home.setTag(TopToolBarView::kHomeTag);
  rootMenu().onTopMainToolbarBtnPressed(home);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(hostScreen.calls, std::vector<std::string>{});
  EXPECT_EQ(host.navigation.topViewController(), shown) << "the screen is not popped";

  choose(EditingRootMenu::KToolRemoval, 0);
  // Drains the log left by choosing the tool, so only what the undo press adds is compared.
  toolCalls({});
  ui::View undo;
  undo.setTag(TopToolBarView::kUndoTag);
  rootMenu().onTopMainToolbarBtnPressed(undo);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(toolCalls({"handleFinishDrawAction"}), std::vector<std::string>{"handleFinishDrawAction"});
}

TEST_P(RootMenuExtensionScreen, AWaitShowsUnderTheHostBarAsItIsWhenTheWaitStarts) {
  EditingRootMenuTransientTestApi transient(rootMenu());
  rootMenu().showProgressViewWithTitle("Saving", "", 0, 1);
  // The last argument, parent type 1, brings neither the dimming layer nor the information view.
  EXPECT_EQ(transient.dimmingLayer(), nullptr) << "parent type 1 shows nothing in the plug-in";
  EXPECT_FALSE(transient.infoPanel()->isInfoViewVisible());

  // The bar height is changed before the second wait, so the panel at y 64 shows that the height
  // is read when the wait starts rather than kept from set-up.
  hostScreen.hostBarHeight = 64;
  rootMenu().showProgressViewWithTitle("Opening", "", 0, 0);
  EXPECT_EQ(transient.infoPanel()->frame().origin, ui::Point(0, 64));
  ASSERT_NE(transient.dimmingLayer(), nullptr);
  rootMenu().setProgressValue(0.5);
  EXPECT_DOUBLE_EQ(transient.infoPanel()->getProgress(), 0.5);

  rootMenu().hideProgressView();
  // The hide finishes only after KProgressHideDelay, so the clock goes half a second past it.
  mainLoop.advance(EditingRootMenu::KProgressHideDelay + 0.5);
  EXPECT_EQ(transient.dimmingLayer(), nullptr);
  EXPECT_FALSE(transient.infoPanel()->isInfoViewVisible());
}

TEST_P(RootMenuExtensionScreen, ANewWindowSizeReadsTheHostBarAgain) {
  // With the host bar at 32, a new window size lays the top bar out at (0, 32, width, 44).
  hostScreen.hostBarHeight = 32;
  const ui::Size size = rootView().frame().size;
  rootMenu().updateControlsOnRotateToFitWindowSize(size);
  EXPECT_EQ(rootMenu().getToolbarView()->frame(), ui::Rect(0, 32, size.width, 44));
  const ui::Point infoOrigin = EditingRootMenuTransientTestApi(rootMenu()).infoPanel()->frame().origin;
  // Only the phone's information panel follows; the tablet's keeps its place.
  EXPECT_EQ(infoOrigin, ui::Point(0, isPhone() ? 32 : kRootMenuExtensionHostBar));
}

TEST_P(RootMenuExtensionScreen, AQuickHintShowsUnderTheTopBar) {
  rootMenu().showQuickHintWithText("hint");
  ASSERT_FALSE(makers.hints.empty());
  ASSERT_NE(makers.hints.back().get(), nullptr);
  // The hint's top is the host bar plus the 44-point top bar: 44 + 44 = 88.
  EXPECT_EQ(makers.hints.back().get()->frame().origin.y, kRootMenuExtensionHostBar + 44);
}

TEST_P(RootMenuExtensionScreen, TurningLaysThePhoneLoupeOutWithTheTopBarHeight) {
  LoupeToolMenu* loupe = EditingRootMenuTransientTestApi(rootMenu()).loupe();
  if (!isPhone()) {
    EXPECT_EQ(loupe, nullptr);
    return;
  }
  ASSERT_NE(loupe, nullptr);
  // The device's width is its shorter side and its height its longer one. On the phone (320 by
  // 480), a landscape turn is laid out as 480 by 320 and portrait as 320 by 480.
  const double shorter = GetParam().width, longer = GetParam().height;
  struct Turn {
    ui::InterfaceOrientation orientation;
    std::function<void(LoupeToolMenu&)> layOut;
  };
  const std::vector<Turn> turns{
      {ui::InterfaceOrientation::LandscapeLeft,
       [&](LoupeToolMenu& l) { l.rotateToLandscape(int(longer), int(shorter), 44); }},
      {ui::InterfaceOrientation::Portrait, [&](LoupeToolMenu& l) { l.rotateToPortrait(int(shorter), int(longer), 44); }},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(static_cast<int>(turn.orientation));
    rootMenu().updateControlsOnRotate(turn.orientation);
    // A fresh loupe with the same frame, laid out by the rotate call expected for this turn, gives
    // the reference frames that the root menu's loupe must match.
    LoupeToolMenu reference(loupe->frame());
    turn.layOut(reference);
    std::vector<ui::Rect> expected, actual;
    rootMenuExtensionCollectFrames(reference, expected);
    rootMenuExtensionCollectFrames(*loupe, actual);
    EXPECT_EQ(actual, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, RootMenuExtensionScreen, rootMenuExtensionDevices(), rootMenuExtensionDeviceName);

}  // namespace
}  // namespace editing_root_menu_test
