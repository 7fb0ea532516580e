// What the work panel's controls tell the tool menu and the root menu, and what they do once the
// panel is gone while its view stays on screen.
#include <gtest/gtest.h>

#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "tests/Retouch/UIMenu/WorkPanelRootMenu.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

using workpaneltest::KPhonePanelHeight;
using workpaneltest::RecordingWorkPanelDelegate;

class WorkPanelActionsTest : public ::testing::Test {
 protected:
  // Every WorkPanelBtnPressedNotification records its object pointer. The destructor removes the
  // observer so that the lambda, which captures this, is never called after the fixture is gone.
  WorkPanelActionsTest() : root({320, 568}) {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "WorkPanelBtnPressedNotification",
        [this](const platform::Notification& notification) { notifiedBy.push_back(notification.object); });
  }
  ~WorkPanelActionsTest() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

  // A panel of the tool type answering to the recording delegate.
  std::unique_ptr<CustomWorkMenu> panelFor(int toolType) {
    // The panel sits at y 410 with the phone panel's height.
    auto panel = workpaneltest::makePanel(toolType, {0, 410, 320, KPhonePanelHeight});
    panel->setDelegate(&delegate);
    return panel;
  }
  // viewWithTag searches the whole subtree. The reference dynamic_cast throws std::bad_cast if the
  // tagged view is not a Control.
  static void press(ui::View& view, int tag) {
    dynamic_cast<ui::Control&>(*view.viewWithTag(tag)).sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  }
  // rfind(name, 0) == 0 is a prefix test, so calls are matched by name whatever their arguments.
  std::vector<std::string> rootCalls(const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& call : root.calls())
      if (call.rfind(name, 0) == 0) found.push_back(call);
    return found;
  }

  testsupport::VirtualMainRunLoop loop;
  // The profile is declared before root and delegate, so it is in force when they are built, and
  // it is destroyed after them.
  SysInfoTestApi::ScopedProfile profile{workpaneltest::phone()};
  WorkPanelRootMenu root;
  RecordingWorkPanelDelegate delegate;
  std::vector<const void*> notifiedBy;
};

TEST_F(WorkPanelActionsTest, EachControlReachesItsReceiver) {
  auto stamp = panelFor(CustomWorkMenu::KToolCloneStamp);
  ui::View& view = *stamp->getWorkPanelView();
  press(view, CustomWorkMenu::KApplyButtonTag);
  press(view, CustomWorkMenu::KCancelButtonTag);
  press(view, CustomWorkMenu::KMoreButtonTag);
  press(view, 8);
  stamp->sliderValueChanged(40, 3);
  stamp->sliderTouchUp();
  // Apply and Cancel report through applyCancel with their tags, More through firstTitle, the
  // tag-8 button through secondTitle, and the slider calls pass straight through.
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"applyCancel:200", "applyCancel:201", "firstTitle:1001",
                                                      "secondTitle:8", "slider:40,3", "sliderTouchUp"}));
  EXPECT_TRUE(rootCalls("hideiPadBrushSettingsPanel").empty()) << "no settings popup is open";

  // Once the settings popup is flagged visible, Apply also asks the root menu to hide it.
  root.setSettingsPanelVisible(true);
  press(view, CustomWorkMenu::KApplyButtonTag);
  EXPECT_EQ(rootCalls("hideiPadBrushSettingsPanel").size(), 1u) << "a press of Apply closes the open popup";

  auto crop = panelFor(CustomWorkMenu::KToolCrop);
  // The crop panel's tag-104 control posts a notification with the panel as its object. The
  // delegate count stays at 7: the six calls above plus the second Apply.
  press(*crop->getWorkPanelView(), 104);
  EXPECT_EQ(notifiedBy, (std::vector<const void*>{crop.get()})) << "the base posts its row's presses";
  EXPECT_EQ(delegate.calls.size(), 7u) << "and forwards nothing to the delegate";
}

TEST_F(WorkPanelActionsTest, ModeButtonsAboveTagAThousandSwitchTheirSiblingsOff) {
  auto stamp = panelFor(CustomWorkMenu::KToolCloneStamp);
  // The second subview of the title strip holds the buttons under test.
  ui::View& second = *stamp->getWorkPanelView()->viewWithTag(CustomWorkMenu::KTitlePanelTag)->subviews()[1];
  std::vector<CustomButton*> buttons = workpaneltest::buttonsIn(second);
  for (CustomButton* button : buttons) button->setButtonState(CustomButton::kStateActive);
  // Tag 8 is below 1000, so pressing it leaves every sibling active.
  press(second, 8);
  for (CustomButton* button : buttons) EXPECT_EQ(button->getCurrentState(), CustomButton::kStateActive);

  // Retagging to 1002 turns the button into a mode button; pressing it keeps it active and sets
  // its siblings to normal.
  buttons[2]->setTag(1002);
  buttons[2]->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  for (CustomButton* button : buttons)
    EXPECT_EQ(button->getCurrentState(), button == buttons[2] ? CustomButton::kStateActive : CustomButton::kStateNormal);
}

// The tool goes, its panel with it, while the panel's view stays in the bottom container.
TEST_F(WorkPanelActionsTest, AViewThatOutlivesItsPanelFiresNothing) {
  for (int toolType : {CustomWorkMenu::KToolCrop, CustomWorkMenu::KToolCloneStamp, CustomWorkMenu::KToolAdjustments}) {
    SCOPED_TRACE("tool type " + std::to_string(toolType));
    auto panel = panelFor(toolType);
    // takeWorkPanelView hands the view's ownership to the test, so the panel.reset() below
    // destroys the panel while the view lives on.
    std::unique_ptr<ui::View> view = panel->takeWorkPanelView();
    root.showWorkPanel(view.get());
    ui::View* strip = view->viewWithTag(CustomWorkMenu::KTitlePanelTag);
    ASSERT_EQ(strip->gestureRecognizers().size(), 3u);
    panel.reset();

    std::vector<ui::Control*> controls;
    workpaneltest::collectControls(*view, controls);
    ASSERT_GT(controls.size(), 3u);
    // Taken before the presses, so the check after them shows that no animation started.
    const int counter = g_ui_animation_counter;
    for (ui::Control* control : controls) control->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
    EXPECT_TRUE(strip->gestureRecognizers().empty()) << "the strip's tap and swipes are taken off";
    EXPECT_EQ(g_ui_animation_counter, counter);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(notifiedBy.empty());
    EXPECT_TRUE(rootCalls("hideiPadBrushSettingsPanel").empty());
    // The root forgets the view before the view is destroyed at the end of the iteration.
    root.showWorkPanel(nullptr);
  }
}

TEST_F(WorkPanelActionsTest, APanelGoneDuringItsCollapseStillLowersTheCounter) {
  auto panel = panelFor(CustomWorkMenu::KToolCrop);
  // The root's parent owns the view, so it outlives the panel.
  ui::View* view = root.parent().addSubview(panel->takeWorkPanelView());
  root.showWorkPanel(view);
  const int counter = g_ui_animation_counter;
  // The collapse starts and the panel is destroyed mid-animation. When the animation ends, the
  // counter still drops back to its start.
  panel->updatePanelForSwipeDown();
  panel.reset();
  loop.advanceByFrames(CustomWorkMenu::KPanelAnimationDuration + 0.05);
  EXPECT_EQ(g_ui_animation_counter, counter);

  // And a panel whose view the tree destroyed first goes quietly.
  auto second = panelFor(CustomWorkMenu::KToolCrop);
  // The taken view is destroyed at once; the panel then reports no view, and its own destruction
  // at scope end must cope with that.
  second->takeWorkPanelView().reset();
  EXPECT_EQ(second->getWorkPanelView(), nullptr);
}

}  // namespace
