// The bars the root menu builds over the editing screen and the top bar's commands, with the real
// engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditingRootMenuTest.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "PhotoEditorImplTestApi.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewSnapshot.h"

namespace editing_root_menu_test {
namespace {

// Depth-first search for the first view with the tag. The top toolbar itself is skipped because
// its tag holds the toolbar type, which could equal a button's tag.
ui::View* editingRootMenuViewWithTag(ui::View& view, int tag) {
  if (view.tag() == tag && dynamic_cast<TopToolBarView*>(&view) == nullptr) return &view;
  for (const auto& subview : view.subviews())
    if (ui::View* found = editingRootMenuViewWithTag(*subview, tag)) return found;
  return nullptr;
}

// take() empties the whole log. Only calls equal to the name are returned, so any other calls
// logged are dropped.
std::vector<std::string> editingRootMenuCallsOf(const std::string& name) {
  std::vector<std::string> kept;
  for (const std::string& call : EditingRootMenuToolLog::shared().take())
    if (call == name) kept.push_back(call);
  return kept;
}

class EditingRootMenuOnPhone : public EditingRootMenuTest {
 protected:
  // A member, so the profile is in place before SetUp builds the root menu and is restored when
  // the fixture is destroyed.
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 240, 320, 2)};
};

class EditingRootMenuOn5_5InchPhone : public EditingRootMenuTest {
 protected:
  // At this 414 by 736 size and scale 3 the top bar is 47 points high rather than 44.
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 414, 736, 3)};
};

// The top bar sits at y 0 with the given height. The bottom menu is a 47-point strip along the
// parent's bottom edge: with a parent 320 high it starts at y 273.
void expectEditingRootMenuBars(EditingRootMenu& rootMenu, int toolbarType, double topBarHeight = 44) {
  const ui::Rect root = rootMenu.getParentViewFrame();
  ASSERT_NE(rootMenu.getToolbarView(), nullptr);
  EXPECT_EQ(rootMenu.getToolbarView()->frame().size.height, topBarHeight);
  EXPECT_EQ(rootMenu.getToolbarView()->frame().origin.y, 0);
  ASSERT_NE(rootMenu.getTopToolBar(), nullptr);
  EXPECT_EQ(rootMenu.getTopToolBar()->tag(), toolbarType);
  EXPECT_EQ(rootMenu.getBottomMenuFrame(), ui::Rect(0, root.size.height - 47, root.size.width, 47));
  EXPECT_EQ(rootMenu.getCurrentBottomPanelHeight(), 47);
}

TEST_F(EditingRootMenuTest, ATabletGetsTheTabletTopBarAndTheBottomContainer) {
  expectEditingRootMenuBars(rootMenu, TopToolBarView::kTabletToolbarType);
}

TEST_F(EditingRootMenuOnPhone, APhoneGetsThePhoneTopBarAndTheBottomContainer) {
  expectEditingRootMenuBars(rootMenu, TopToolBarView::kPhoneToolbarType);
}

// Left, top, right, bottom: the fit margins, then the image margins, as the editor keeps them.
std::vector<int> editingRootMenuEngineMargins(RetouchViewController& screen) {
  std::vector<int> margins;
  // The engine's view transform is only read inside the retouch view's scope.
  screen.retouchView()->performInScope([&] {
    const PhotoEditorViewTransform& view =
        PhotoEditorImplTestApi::viewTransform(*static_cast<PhotoEditorImpl*>(getPhotoEditor()));
    margins = {view.getFitImageMarginLeft(), view.getFitImageMarginTop(), view.getFitImageMarginRight(),
               view.getFitImageMarginBottom(), view.getImageMarginLeft(),  view.getImageMarginTop(),
               view.getImageMarginRight(),     view.getImageMarginBottom()};
  });
  return margins;
}

TEST_F(EditingRootMenuTest, TheEngineKeepsThePhotoClearOfBothBars) {
  ASSERT_TRUE(pumpUntilIdle());
  // The fit margins equal the bar heights, 44 on top and 47 below. Each image margin is 50 more:
  // 50, 94, 50 and 97.
  EXPECT_EQ(editingRootMenuEngineMargins(*screen), (std::vector<int>{0, 44, 0, 47, 50, 94, 50, 97}));
}

TEST_F(EditingRootMenuOn5_5InchPhone, TheTopBarIs47PointsHigh) {
  expectEditingRootMenuBars(rootMenu, TopToolBarView::kPhoneToolbarType, 47);
}

TEST_F(EditingRootMenuTest, UndoAndRedoOnTheTopBarGiveTheToolMenuTheEndOfADrawing) {
  choose(EditingRootMenu::KToolRemoval, 0);
  // Clears the calls made while choosing the tool, so each press is checked alone.
  EditingRootMenuToolLog::shared().take();
  for (int tag : {TopToolBarView::kUndoTag, TopToolBarView::kRedoTag}) {
    SCOPED_TRACE(tag);
    ui::View* button = editingRootMenuViewWithTag(*rootMenu.getTopToolBar(), tag);
    ASSERT_NE(button, nullptr);
    rootMenu.getTopToolBar()->onToolBarBtnPressed(*button);
    EXPECT_TRUE(pumpUntilIdle());
    // Each press gives the tool menu exactly one end-of-drawing call.
    EXPECT_EQ(editingRootMenuCallsOf("handleFinishDrawAction"), std::vector<std::string>{"handleFinishDrawAction"});
  }
}

// The brightest channel value drawn inside the button's frame on the picture of the top bar.
int editingRootMenuBrightestIn(const ui::Image& bar, const ui::View& barView, const ui::View& button) {
  // The button's frame in the bar's coordinates is multiplied by the image scale to get pixel
  // bounds. A 30-point square at (10, 5) with scale 2 covers pixels 20-79 across and 10-69 down.
  const ui::Rect frame{button.convertPoint({0, 0}, &barView), button.bounds().size};
  int brightest = 0;
  for (int y = static_cast<int>(frame.minY() * bar.scale()); y < static_cast<int>(frame.maxY() * bar.scale()); ++y)
    for (int x = static_cast<int>(frame.minX() * bar.scale()); x < static_cast<int>(frame.maxX() * bar.scale()); ++x) {
      const auto pixel = bar.picture()->pixel(x, y);
      // Takes the largest red, green or blue value; alpha is not read.
      brightest = std::max({brightest, int(pixel[0]), int(pixel[1]), int(pixel[2])});
    }
  return brightest;
}

// Undo and Redo say by their look whether they can be pressed: faded while disabled, as bright as
// Home once enabled.
TEST_F(EditingRootMenuTest, DisabledUndoAndRedoAreDrawnFaded) {
  TopToolBarView& bar = *rootMenu.getTopToolBar();
  const ui::View* home = editingRootMenuViewWithTag(bar, TopToolBarView::kHomeTag);
  ASSERT_NE(home, nullptr);
  for (const bool enabled : {false, true}) {
    rootMenu.setUndoEnabled(enabled);
    rootMenu.setRedoEnabled(enabled);
    const ui::ImagePtr picture = ui::imageWithView(*rootMenu.getToolbarView());
    ASSERT_TRUE(picture);
    const int homeBrightest = editingRootMenuBrightestIn(*picture, *rootMenu.getToolbarView(), *home);
    for (const int tag : {TopToolBarView::kUndoTag, TopToolBarView::kRedoTag}) {
      const ui::View* button = editingRootMenuViewWithTag(bar, tag);
      ASSERT_NE(button, nullptr);
      const int brightest = editingRootMenuBrightestIn(*picture, *rootMenu.getToolbarView(), *button);
      if (enabled) {
        // Enabled buttons must be within 8 levels of Home's brightest pixel. Disabled ones must be
        // below 60% of it.
        EXPECT_NEAR(brightest, homeBrightest, 8) << tag;
      } else {
        EXPECT_LT(brightest, homeBrightest * 0.6) << tag;
      }
    }
  }
}

TEST_F(EditingRootMenuTest, ALongPressOnUndoOffersRevertToOriginalWhichClearsTheSelectionAndReverts) {
  choose(EditingRootMenu::KToolRemoval, 0);
  EditingRootMenuToolLog::shared().take();
  ui::View* undo = editingRootMenuViewWithTag(*rootMenu.getTopToolBar(), TopToolBarView::kUndoTag);
  ASSERT_NE(undo, nullptr);
  // A long-press recognizer is attached so the handler receives one whose view is the undo button,
  // which becomes the popover's anchor.
  undo->addGestureRecognizer(std::make_unique<ui::LongPressGestureRecognizer>());
  ui::GestureRecognizer& recognizer = *undo->gestureRecognizers().back();
  rootMenu.onTopMainToolBarLongPressed(recognizer);

  auto* sheet = dynamic_cast<ui::AlertController*>(screen->presentedViewController());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
  EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
  EXPECT_EQ(sheet->popoverAnchor().sourceView, undo);
  EXPECT_EQ(sheet->popoverAnchor().sourceRect, ui::Rect()) << "the button's bounds, as they are when it is placed";
  EXPECT_EQ(sheet->popoverAnchor().permittedArrowDirections, ui::kPopoverArrowDirectionUp);
  ASSERT_EQ(sheet->actions().size(), 2u);
  EXPECT_EQ(sheet->actions()[0].title, "Revert to Original");
  EXPECT_EQ(sheet->actions()[0].style, ui::AlertActionStyle::Destructive);
  EXPECT_EQ(sheet->actions()[1].title, "Cancel");
  EXPECT_EQ(sheet->actions()[1].style, ui::AlertActionStyle::Cancel);

  // Action 0 is Revert to Original.
  sheet->pressAction(0);
  EXPECT_TRUE(pumpUntilIdle());
  const std::vector<std::string> calls = EditingRootMenuToolLog::shared().take();
  ASSERT_FALSE(calls.empty());
  // Only the first logged call is checked for ordering.
  EXPECT_EQ(calls.front(), "clearSelection") << "the selection goes before the revert";
  EXPECT_EQ(activeEngineMenu(), 1) << "the revert leaves the tool";
  EXPECT_EQ(rootMenu.getNewTool(), EditingRootMenu::KToolIdle);
  EXPECT_EQ(rootMenu.getCurrentToolType(), 0);
}

TEST_F(EditingRootMenuTest, HomePopsTheEditingScreenAndMarksTheImageOpened) {
  // The keeper takes ownership of the popped screen, so the raw screen pointer is still valid for
  // the checks after the pop.
  host.navigation.setPoppedControllerKeeper([this](std::unique_ptr<ui::ViewController> popped) {
    host.screen.reset(static_cast<RetouchViewController*>(popped.release()));
  });
  host.pushWorkViewController();
  ASSERT_EQ(host.navigation.topViewController(), screen);
  screen->setImageWasOpened(false);

  ui::View* home = editingRootMenuViewWithTag(*rootMenu.getTopToolBar(), TopToolBarView::kHomeTag);
  ASSERT_NE(home, nullptr);
  rootMenu.getTopToolBar()->onToolBarBtnPressed(*home);
  // Frames run past the navigation transition so the pop has finished.
  mainLoop.advanceByFrames(ui::NavigationController::kTransitionDuration + 0.1);
  EXPECT_NE(host.navigation.topViewController(), screen) << "the start screen is back";
  EXPECT_EQ(host.screen.get(), screen) << "the popped screen was handed to its keeper";
  EXPECT_TRUE(screen->getImageWasOpened());
}

TEST_F(EditingRootMenuTest, TheFullScreenToggleSlidesBothBarsAwayAndBack) {
  const ui::Rect root = rootMenu.getParentViewFrame();
  // A double touch toggles full screen. The bars then slide over KBarSlideDuration, so time must
  // pass before their frames are checked.
  rootMenu.viewWasDoubleTouched();
  mainLoop.advanceByFrames(EditingRootMenu::KBarSlideDuration + 0.1);
  EXPECT_TRUE(rootMenu.isFullScreenEnabled());
  // The top bar moves up by its own 44-point height; the bottom menu moves to just below the
  // parent's bottom edge.
  EXPECT_EQ(rootMenu.getToolbarView()->frame().origin.y, -44);
  EXPECT_EQ(rootMenu.getBottomMenuFrame().origin.y, root.size.height);

  rootMenu.viewWasDoubleTouched();
  mainLoop.advanceByFrames(EditingRootMenu::KBarSlideDuration + 0.1);
  EXPECT_FALSE(rootMenu.isFullScreenEnabled());
  EXPECT_EQ(rootMenu.getToolbarView()->frame().origin.y, 0);
  EXPECT_EQ(rootMenu.getBottomMenuFrame().origin.y, root.size.height - 47);
}

TEST_F(EditingRootMenuOnPhone, ANewWindowSizeLaysTheBarsAndTheToolMenuOutAcrossIt) {
  choose(EditingRootMenu::KToolRemoval, 0);
  EditingRootMenuToolLog::shared().take();
  // Turning the 240 by 320 portrait window to 320 by 240 gives the open tool menu one fit call
  // with the new size and stretches the top bar across it.
  rootMenu.updateControlsOnRotateToFitWindowSize({320, 240});
  EXPECT_EQ(editingRootMenuCallsOf("fitScreenWithSize 320x240"), std::vector<std::string>{"fitScreenWithSize 320x240"})
      << "landscape: the longer side across";
  EXPECT_EQ(rootMenu.getToolbarView()->frame(), ui::Rect(0, 0, 320, 44));
  EXPECT_EQ(rootMenu.getTopToolBar()->frame().size.width, 320);
}

TEST_F(EditingRootMenuOverRecordingTools, TheUneditedPhotoShowsOnlyWhileOriginalIsHeld) {
  ui::View* original = editingRootMenuViewWithTag(*rootMenu.getTopToolBar(), TopToolBarView::kOriginalTag);
  ASSERT_NE(original, nullptr);
  choose(EditingRootMenu::KToolIdle, 0);
  takeToolCalls({});
  rootMenu.getTopToolBar()->onToolBarBtnPressed(*original);
  EXPECT_TRUE(pumpUntilIdle());
  // Pressing Original sends the switch with 1 and releasing it sends 0, each once.
  EXPECT_EQ(takeToolCalls({"onOriginalImageSwitching"}), std::vector<std::string>{"onOriginalImageSwitching 1 0 (main)"});
  rootMenu.getTopToolBar()->onToolBarBtnReleased(*original);
  EXPECT_TRUE(pumpUntilIdle());
  EXPECT_EQ(takeToolCalls({"onOriginalImageSwitching"}), std::vector<std::string>{"onOriginalImageSwitching 0 0 (main)"});
}

}  // namespace
}  // namespace editing_root_menu_test
