// The information panel the root menu drives for the editing screen: read-outs and messages that
// hide themselves, the wait with its dimming layer during a real job, and the wait on the
// save-and-share screen.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "EditingRootMenuExportScreenDouble.h"
#include "EditingRootMenuTransientTest.h"
#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "iOSUtils/UndoDataManager/UndoDataManager.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace editing_root_menu_test {
namespace {

using Calls = std::vector<std::string>;

// A read-out stays 0.6 s, a message a whole second.
TEST_F(EditingRootMenuTransientTest, ReadOutsAndMessagesHideThemselves) {
  struct Case {
    const char* name;
    std::function<void()> show;
    double hidesAfter;
  };
  const std::vector<Case> cases = {
      {"a zoom read-out", [this] { screen->displayInfoText("150%"); }, 0.6},
      {"a message", [this] { rootMenu.showInfoViewWithTitle("Saved", "", InfoPanel::kTypeMessage); }, 1.0},
  };
  InfoPanel* panel = transient.infoPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->frame(), ui::Rect(0, 0, screen->view().frame().size.width, EditingRootMenu::topBarHeight()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    mainLoop.advance(c.hidesAfter - 0.05);
    EXPECT_TRUE(panel->isInfoViewVisible());
    mainLoop.advance(0.1);
    EXPECT_FALSE(panel->isInfoViewVisible());
    mainLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.1);
  }

  // A read-out during a zoom keeps the strip up until 0.6 s after the last one.
  screen->displayInfoText("150%");
  mainLoop.advance(0.4);
  screen->displayInfoText("160%");
  mainLoop.advance(0.55);
  EXPECT_TRUE(panel->isInfoViewVisible());
  mainLoop.advance(0.1);
  EXPECT_FALSE(panel->isInfoViewVisible());
}

TEST_F(EditingRootMenuTransientTest, ADelayedHideAfterThePanelWentDoesNothing) {
  screen->displayInfoText("150%");
  screen->displayRenderMessage();
  transient.infoPanel()->removeFromSuperview();
  screen->removeRenderMessage();
  mainLoop.advanceByFrames(EditingRootMenu::KProgressHideDelay + 0.1);
  EXPECT_EQ(transient.infoPanel(), nullptr);
}

// Before its views exist (or once they went) the root menu acts as with them absent.
TEST_F(EditingRootMenuTransientTest, BeforeItsViewsExistEveryTransientCallDoesNothing) {
  EditingRootMenu bare;
  bare.showInfoViewWithTitle("Zoom", "150%", InfoPanel::kTypeReadOut);
  bare.showProgressViewWithTitle("Processing...", "0", InfoPanel::kTypeProgress, 0);
  bare.setProgressValue(0.5);
  bare.hideProgressView();
  bare.showBrushSettingsPanelWithParameters(3, 0, "Brush", true);
  bare.showiPadBrushSettingsPanelWithCount(3, "Brush", true);
  bare.setCurrentBrushSettingsValues({40});
  bare.settingsSliderValueChanged(40, 0);
  bare.showLoupeWithZoomValue(70, 30);
  bare.showLoupeWithZoomValueIPad(70, 30);
  bare.showQuickHintWithText("hint");
  bare.showHelpViewWithText("Tool help");
  mainLoop.advanceByFrames(EditingRootMenu::KProgressHideDelay + 0.1);
  EXPECT_FALSE(bare.isBrushSettingsPanelVisible());
  EXPECT_FALSE(bare.isIPadSettingsPanelVisible());
  EXPECT_EQ(bare.getSettingsPanelHeight(), 0);
  EXPECT_TRUE(makers.hints.empty());
  EXPECT_TRUE(makers.helpTexts.empty());
}

TEST_F(EditingRootMenuTransientTest, ATopBarPressHidesTheReadOut) {
  screen->displayInfoText("150%");
  mainLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.05);
  ui::Button changes;
  changes.setTag(TopToolBarView::kChangesTag);
  rootMenu.onTopMainToolbarBtnPressed(changes);
  EXPECT_FALSE(transient.infoPanel()->isInfoViewVisible());
}

TEST_F(EditingRootMenuTransientTest, TheFullScreenToggleTakesTheReadOutAwayAtOnce) {
  screen->displayInfoText("150%");
  rootMenu.viewWasDoubleTouched();
  EXPECT_TRUE(transient.infoPanel()->isHidden());
}

class EditingRootMenuTransientOverRecordingTools : public EditingRootMenuOverRecordingTools {
 protected:
  EditingRootMenuTransientTestApi transient{rootMenu};
};

// The wait cursor of a removal asked while a zoom read-out is still up: the strip shows the wait
// and the dimming layer covers the bars until the job ends.
TEST_F(EditingRootMenuTransientOverRecordingTools, ARemovalHalfASecondAfterAZoomReadOutShowsItsWait) {
  switchEngineTo(KMenuRemoval);
  tools->lastMade.at(KMenuRemoval)->actionAnswers[32] = 1;
  std::promise<void> stepRuns;
  std::future<void> stepRan = stepRuns.get_future();
  std::promise<void> stepMayEnd;
  std::shared_future<void> mayEnd = stepMayEnd.get_future().share();
  toolCallHook = [&](const std::string& call) {
    if (call.rfind("doAction 37 ", 0) != 0) return;
    stepRuns.set_value();
    mayEnd.wait_for(std::chrono::seconds(30));
  };
  // Lets the job end however the test leaves.
  struct EndTheStep {
    explicit EndTheStep(std::function<void()> endIt) : end(std::move(endIt)) {}
    EndTheStep(const EndTheStep&) = delete;
    EndTheStep& operator=(const EndTheStep&) = delete;
    ~EndTheStep() { end(); }
    std::function<void()> end;
  };
  std::optional<EndTheStep> endTheStep;
  endTheStep.emplace([&] {
    stepMayEnd.set_value();
    pumpUntilIdle();
    toolCallHook = nullptr;
    // The menu switch's session save is written before the test's folders go.
    UndoDataManager::flushCache(true);
  });

  screen->displayInfoText("150%");
  mainLoop.advance(0.5);
  rootMenu.processImage();
  ASSERT_TRUE(pumpUntil([&] { return stepRan.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));

  InfoPanel* panel = transient.infoPanel();
  ui::View* dimming = transient.dimmingLayer();
  ASSERT_NE(dimming, nullptr);
  const std::weak_ptr<const void> dimmingAlive = dimming->lifetime();
  EXPECT_TRUE(panel->isProgressPanelVisible());
  EXPECT_FALSE(panel->isHidden());
  const ui::Rect bar = rootMenu.getToolbarView()->frame();
  EXPECT_EQ(screen->view().hitTest({bar.midX(), bar.midY()}), dimming) << "the bars take no touch during the job";
  mainLoop.advanceByFrames(0.5);
  EXPECT_TRUE(panel->isInfoViewVisible()) << "the read-out's hide no longer applies";

  endTheStep.reset();
  // The real removal's last step asks this of the screen; the recording tool does not.
  screen->removeWaitCursor();
  mainLoop.advanceByFrames(0.25);
  EXPECT_TRUE(dimmingAlive.expired()) << "the dimming fades in 0.2 s";
  mainLoop.advanceByFrames(0.7);
  EXPECT_TRUE(panel->isInfoViewVisible()) << "the strip stays a second after the wait";
  mainLoop.advanceByFrames(0.1);
  EXPECT_FALSE(panel->isInfoViewVisible());
}

// The strip of the last wait is still up a second after it, then fades: a new wait in either
// moment shows and dims the screen for its whole length.
TEST_F(EditingRootMenuTransientTest, AWaitSoonAfterTheLastOneShowsToo) {
  for (const double after : {0.5, EditingRootMenu::KProgressHideDelay + 0.1}) {
    SCOPED_TRACE(after);
    screen->displayRenderMessage();
    mainLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.05);
    screen->removeRenderMessage();
    mainLoop.advance(after);
    screen->displayRenderMessage();
    ASSERT_NE(transient.dimmingLayer(), nullptr);
    mainLoop.advanceByFrames(EditingRootMenu::KProgressHideDelay + InfoPanel::kFadeDuration);
    EXPECT_TRUE(transient.infoPanel()->isInfoViewVisible());
    EXPECT_TRUE(transient.infoPanel()->isProgressPanelVisible());
    screen->removeRenderMessage();
    mainLoop.advanceByFrames(EditingRootMenu::KProgressHideDelay + InfoPanel::kFadeDuration + 0.1);
    EXPECT_FALSE(transient.infoPanel()->isInfoViewVisible());
  }
}

// The strip's labels that show now (their views and the strip's not hidden), by text.
void collectShownTexts(const ui::View& view, std::vector<std::string>& texts) {
  if (view.isHidden()) return;
  if (const auto* label = dynamic_cast<const ui::Label*>(&view)) texts.push_back(label->text());
  for (const std::unique_ptr<ui::View>& subview : view.subviews()) collectShownTexts(*subview, texts);
}

// The engine may still report progress once a wait has ended (the previous image coming back after
// a cancelled opening does): the fading strip of a wait that showed no value does not bring back
// the "100%" of the wait before it.
TEST_F(EditingRootMenuTransientTest, AProgressAfterTheWaitEndedShowsNothing) {
  const auto percentShown = [this] {
    std::vector<std::string> texts;
    collectShownTexts(*transient.infoPanel(), texts);
    for (const std::string& text : texts)
      if (text.find('%') != std::string::npos) return text;
    return std::string();
  };
  screen->displayRenderMessage();
  rootMenu.setProgressValue(1);
  mainLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.05);
  ASSERT_EQ(percentShown(), "100%");
  screen->removeRenderMessage();
  mainLoop.advanceByFrames(EditingRootMenu::KProgressHideDelay + InfoPanel::kFadeDuration + 0.1);
  screen->displayRenderMessage();
  mainLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.05);
  ASSERT_EQ(percentShown(), "") << "a new wait shows the last one's value";
  screen->removeRenderMessage();
  rootMenu.setProgressValue(1);
  mainLoop.advanceByFrames(InfoPanel::kFadeDuration);
  EXPECT_EQ(percentShown(), "") << "the ended wait shows a value";
}

TEST_F(EditingRootMenuTransientTest, TheEndOfAWaitTellsItAndRunsAnApplysSettlingStepAtOnce) {
  choose(EditingRootMenu::KToolRemoval, 0);
  int unvisible = 0;
  platform::NotificationCenter::defaultCenter().addObserver(
      this, InfoPanel::kBecomeUnvisibleNotification, [&](const platform::Notification&) { ++unvisible; }, &rootMenu);
  rootMenu.onApplyButtonPressed();
  ASSERT_TRUE(rootMenu.isApplyCancelSettling());
  screen->displayRenderMessage();
  screen->removeRenderMessage();
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  EXPECT_FALSE(rootMenu.isApplyCancelSettling());
  EXPECT_EQ(unvisible, 1);
}

TEST_F(EditingRootMenuTransientTest, TheWaitGoesToTheSaveAndShareScreenOnTop) {
  Calls exportCalls;
  host.pushWorkViewController();
  host.navigation.pushViewController(std::make_unique<EditingRootMenuExportScreenDouble>(exportCalls), false);
  rootMenu.showProgressViewWithTitle("Saving...", "0", InfoPanel::kTypeProgress, 1);
  screen->notifyProgress(0.5);
  rootMenu.hideProgressView();
  EXPECT_EQ(exportCalls, (Calls{"show Saving... 0", "progress 0.50", "hide"}));
  EXPECT_FALSE(transient.infoPanel()->isProgressPanelVisible());
  EXPECT_EQ(transient.dimmingLayer(), nullptr);

  host.navigation.popViewController(false);
  mainLoop.advanceByFrames(0.1);
  exportCalls.clear();
  rootMenu.showProgressViewWithTitle("Saving...", "0", InfoPanel::kTypeProgress, 1);
  EXPECT_FALSE(transient.infoPanel()->isProgressPanelVisible()) << "without the screen on top nothing shows";
  EXPECT_EQ(transient.dimmingLayer(), nullptr);
}

// The save-and-share screen in front, presented over a screen the navigation presents, gets the wait.
TEST_F(EditingRootMenuTransientTest, TheWaitGoesToTheSaveAndShareScreenInFrontOfPresentedScreens) {
  Calls exportCalls;
  host.pushWorkViewController();
  host.navigation.presentViewController(std::make_unique<ui::ViewController>(), false);
  host.navigation.presentedViewController()->presentViewController(
      std::make_unique<EditingRootMenuExportScreenDouble>(exportCalls), false);
  rootMenu.showProgressViewWithTitle("Saving...", "0", InfoPanel::kTypeProgress, 1);
  rootMenu.hideProgressView();
  EXPECT_EQ(exportCalls, (Calls{"show Saving... 0", "hide"}));
  EXPECT_FALSE(transient.infoPanel()->isProgressPanelVisible());
  host.navigation.dismissViewController(false);
}

}  // namespace
}  // namespace editing_root_menu_test
