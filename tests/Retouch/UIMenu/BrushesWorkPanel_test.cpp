// The brushes work panels: the tablet row's layout and its brush-type panel, the phone panel's
// sizes and its eraser toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/BrushesTool/BrushesToolMenu.h"
#include "Retouch/UIMenu/BrushesTool/CustomBrushesWorkMenuiPad.h"
#include "Retouch/UIMenu/BrushesTool/CustomBrushesWorkMenuiPhone.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/NotificationCenter.h"
#include "tests/Retouch/UIMenu/BrushesToolTestFixture.h"
#include "tests/Retouch/UIMenu/WorkPanelRootMenu.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/SysInfoTestApi.h"

namespace brushes_test {
namespace {

using BrushesPanelLines = std::vector<std::string>;

// A brushes menu without a tool (what it sends the tool is dropped) showing its panel in the
// recording root menu's parent.
class BrushesPanelTest : public uitest::ApplicationTest {
 protected:
  // Adds the panel to the root's parent view and tells the root to show it as the work panel, as
  // the screen does.
  ui::View* showPanel(WorkPanelRootMenu& root) {
    ui::View* view = root.parent().addSubview(menu.createWorkViewWithTitle("", BrushesToolMenu::KBrushLighten));
    root.showWorkPanel(view);
    return view;
  }
  void finishAnimations(double seconds = 0.5) {
    // Advancing the clock makes the animations' completions due; running the pending work then
    // carries them out.
    clock.advance(seconds);
    application->runLoop().runPending();
  }
  static CustomButton* buttonIn(ui::View* view, int tag) {
    return view ? dynamic_cast<CustomButton*>(view->viewWithTag(tag)) : nullptr;
  }

  // A row of the brush-type panel (tags 0 to 2 are not unique in a view tree).
  static CustomButton* typeRow(ui::View* container, int brushType) {
    // Looks only in the container's first subview, where the rows live; an absent or empty
    // container gives null.
    if (container == nullptr || container->subviews().empty()) return nullptr;
    for (const std::unique_ptr<ui::View>& subview : container->subviews().front()->subviews())
      if (auto* row = dynamic_cast<CustomButton*>(subview.get()); row && row->tag() == brushType) return row;
    return nullptr;
  }

  BrushesToolMenu menu;
};

// One tablet layout: a label for the trace, the parent size, and the main menu's width that the
// row must match.
struct BrushesPadRowCase {
  const char* what;
  ui::Size parent;
  double mainMenuWidth;
};

// The tablet row spreads five buttons over the wider of five button widths and the main menu's
// width, and the brush-type button sits at the right edge with one button width.
TEST_F(BrushesPanelTest, TheTabletRowCentresFiveButtonsOverTheWiderSpanAndKeepsTheTypeButtonRight) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::tablet());
  const std::vector<std::string> titles{" ", "brush", "eraser", "show mask", "settings", "lighten"};
  // The expected button width comes from the panel's own sizing with font size 9 over every title
  // it shows.
  const int width = CustomBrushesWorkMenuiPad::calculateBtnSizeForiPadWithFontSize(9, titles);
  ASSERT_GT(width, 36) << "the longest title and the image have a width";
  const BrushesPadRowCase cases[] = {
      {"the main menu is wider", {1024, 768}, 900},
      {"five buttons are wider", {1024, 768}, 100},
      {"portrait", {768, 1024}, 700},
  };
  for (const BrushesPadRowCase& c : cases) {
    SCOPED_TRACE(c.what);
    WorkPanelRootMenu root(c.parent, c.mainMenuWidth);
    BrushesToolMenu fresh;
    ui::View* row = root.parent().addSubview(fresh.createWorkViewWithTitle("", 0));
    // For a parent 1024 wide and a main menu 900 wide, with five widths below 900, the span is
    // 900. The row starts at (1024-900)/2 = 62, and each button is 180 wide at x 62, 242, 422, 602
    // and 782.
    const double span = std::max(5.0 * width, c.mainMenuWidth);
    int x = static_cast<int>((c.parent.width - span) / 2);
    // The five tags are listed in their left-to-right order.
    for (const int tag : {122, 100, 102, 103, 106}) {
      const ui::Rect frame = buttonIn(row, tag)->frame();
      EXPECT_EQ(frame.origin.x, x) << tag;
      EXPECT_DOUBLE_EQ(frame.size.width, span / 5) << tag;
      // x is truncated to an int after each step, so the expected origins advance in whole steps
      // just as the frames are checked.
      x = static_cast<int>(x + span / 5);
    }
    const ui::Rect type = buttonIn(row, CustomBrushesWorkMenuiPad::KBrushTypeButtonTag)->frame();
    EXPECT_EQ(type.origin.x, c.parent.width - width);
    EXPECT_EQ(type.size.width, width);
    // A fresh menu starts with the brush chosen.
    EXPECT_EQ(buttonIn(row, BrushesToolMenu::KBrushButtonTag)->getCurrentState(), CustomButton::kStateActive);
  }

  WorkPanelRootMenu root({1024, 768}, 900);
  ui::View* row = showPanel(root);
  // After a rotation to portrait, the row fills the 768-wide parent while keeping the 900 span.
  // The first button lands at (768-900)/2 = -66, off the left edge, and the type button stays at
  // 768 minus one button width.
  root.parent().setFrame({0, 0, 768, 1024});
  menu.fitScreenWithSize({768, 1024});
  EXPECT_EQ(row->frame().size.width, 768);
  EXPECT_EQ(buttonIn(row, CustomBrushesWorkMenuiPad::KBrushTypeButtonTag)->frame().origin.x, 768 - width)
      << "a rotation keeps the type button at the right edge";
  EXPECT_EQ(buttonIn(row, BrushesToolMenu::KBackButtonTag)->frame().origin.x, static_cast<int>((768 - 900) / 2.0));
}

TEST_F(BrushesPanelTest, TheBrushTypePanelSlidesOpenTakesAChoiceAndClosesOnAnyOtherPress) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::tablet());
  WorkPanelRootMenu root({1024, 768});
  ui::View* row = showPanel(root);
  auto* pad = dynamic_cast<CustomBrushesWorkMenuiPad*>(menu.workPanel());
  ASSERT_NE(pad, nullptr);
  // g_ui_animation_counter counts running UI animations, so opening the panel must raise it by
  // exactly one and finishing must bring it back.
  const int counter = g_ui_animation_counter;
  CustomButton* typeButton = buttonIn(row, CustomBrushesWorkMenuiPad::KBrushTypeButtonTag);
  typeButton->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  ui::View* container = root.parent().viewWithTag(CustomBrushesWorkMenuiPad::KBrushTypeContainerTag);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(g_ui_animation_counter, counter + 1);
  finishAnimations();
  EXPECT_EQ(g_ui_animation_counter, counter);
  const ui::Rect typeFrame = typeButton->frame();
  // The container takes the type button's x and width and is 132 high, with its bottom on the
  // row's top edge in the 768-high parent.
  EXPECT_EQ(container->frame(), (ui::Rect{typeFrame.origin.x, 768 - 132 - row->frame().size.height,
                                          typeFrame.size.width, 132}))
      << "above the type button";
  EXPECT_EQ(container->subviews().front()->frame().origin.y, 0) << "slid up";
  EXPECT_EQ(typeRow(container, BrushesToolMenu::KBrushLighten)->getCurrentState(), CustomButton::kStateActive);

  // A choice updates the menu's type, the button's title and image, and drops the pad's container
  // pointer at once, while the view itself leaves only when its closing animation ends.
  typeRow(container, BrushesToolMenu::KBrushSmooth)->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(menu.paramId(), BrushesToolMenu::KBrushSmooth);
  EXPECT_EQ(typeButton->titleLabel().text(), "smooth");
  EXPECT_EQ(typeButton->getButtonImageNameForState(CustomButton::kStateNormal), "smooth_quick_normal");
  EXPECT_EQ(pad->brushTypeContainer(), nullptr) << "the choice closes the panel";
  finishAnimations();
  EXPECT_EQ(root.parent().viewWithTag(CustomBrushesWorkMenuiPad::KBrushTypeContainerTag), nullptr);
  EXPECT_EQ(g_ui_animation_counter, counter);

  // Reopening marks the type chosen last as active.
  typeButton->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  finishAnimations();
  container = root.parent().viewWithTag(CustomBrushesWorkMenuiPad::KBrushTypeContainerTag);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(typeRow(container, BrushesToolMenu::KBrushSmooth)->getCurrentState(), CustomButton::kStateActive)
      << "the panel opens on the chosen type";
  buttonIn(row, BrushesToolMenu::KEraserButtonTag)->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  finishAnimations();
  EXPECT_EQ(root.parent().viewWithTag(CustomBrushesWorkMenuiPad::KBrushTypeContainerTag), nullptr)
      << "another button closes it";

  // addAdditionalUIItems reopens the panel directly, and the main-menu notification posted on the
  // default center closes it after its animation.
  pad->addAdditionalUIItems();
  platform::NotificationCenter::defaultCenter().post(BrushesToolMenu::KMainMenuBtnPressedNotification);
  finishAnimations();
  EXPECT_EQ(root.parent().viewWithTag(CustomBrushesWorkMenuiPad::KBrushTypeContainerTag), nullptr)
      << "a main-menu press closes it";
  pad->addAdditionalUIItems();
  // Unlike the other closings, the brush settings becoming visible removes the container without
  // waiting for finishAnimations.
  pad->handleOnBrushStgsBecomeVisible();
  EXPECT_EQ(root.parent().viewWithTag(CustomBrushesWorkMenuiPad::KBrushTypeContainerTag), nullptr)
      << "the brush settings close it at once";
  finishAnimations();
  // With every closing done, no animation is left running.
  EXPECT_EQ(g_ui_animation_counter, counter);
}

// The pad's selection report is always false for this menu. Disabling the eraser keeps an active
// state but turns active-with-settings back to normal, and enabling restores only the enabled
// flag.
TEST_F(BrushesPanelTest, TheTabletPanelsHooksTheMenuDoesNotUse) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::tablet());
  WorkPanelRootMenu root({1024, 768});
  ui::View* row = showPanel(root);
  auto* pad = dynamic_cast<CustomBrushesWorkMenuiPad*>(menu.workPanel());
  ASSERT_NE(pad, nullptr);
  EXPECT_FALSE(pad->checkActiveSelection()) << "the brushes menu has no selection to report";

  CustomButton* eraser = buttonIn(row, BrushesToolMenu::KEraserButtonTag);
  for (const uint16_t state : {CustomButton::kStateActive, CustomButton::kStateActiveWithSettings}) {
    eraser->setButtonState(state);
    pad->disableEraserBtn();
    EXPECT_FALSE(eraser->isEnabled());
    EXPECT_EQ(eraser->getCurrentState(),
              state == CustomButton::kStateActive ? CustomButton::kStateActive : CustomButton::kStateNormal);
    pad->enableEraserBtn();
    EXPECT_TRUE(eraser->isEnabled());
  }
}

// One phone layout: the root-menu line the panel must report, and the title and apply/cancel bar
// heights, with a title height of 0 marking landscape, where the title is hidden.
struct BrushesPhoneSizeCase {
  const char* what;
  platform::DeviceProfile device;
  ui::Size parent;
  const char* reported;
  double titleHeight;
  double barHeight;
};

// The reported line is the root's last call after fitScreenWithSize. The settings button sits at
// three quarters of the width, 240 on a 320 portrait and 426 on a 568 landscape.
TEST_F(BrushesPanelTest, ThePhonePanelTellsTheRootMenuItsSizeForEachOrientation) {
  const BrushesPhoneSizeCase cases[] = {
      {"portrait", workpaneltest::phone(), {320, 568}, "updateWorkPanelSize:320,164,1", 55, 44},
      {"landscape", workpaneltest::phone(), {568, 320}, "updateWorkPanelSize:568,74,0", 0, 34},
      {"5.5-inch portrait", workpaneltest::largePhone(), {414, 736}, "updateWorkPanelSize:414,127,1", 42, 34},
  };
  for (const BrushesPhoneSizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    SysInfoTestApi::ScopedProfile device(c.device);
    WorkPanelRootMenu root(c.parent);
    BrushesToolMenu fresh;
    ui::View* panel = root.parent().addSubview(fresh.createWorkViewWithTitle("", 0));
    root.showWorkPanel(panel);
    fresh.fitScreenWithSize(c.parent);
    EXPECT_EQ(root.calls().back(), c.reported);
    // Portrait is inferred from a non-zero title height in the case.
    const bool portrait = c.titleHeight > 0;
    ui::View* title = panel->viewWithTag(CustomWorkMenu::KTitlePanelTag);
    EXPECT_EQ(title->isHidden(), !portrait);
    if (portrait) {
      EXPECT_EQ(title->frame().size.height, c.titleHeight);
    }
    ui::View* bar = panel->viewWithTag(CustomWorkMenu::KApplyCancelPanelTag);
    // The apply/cancel bar spans the parent's width at the panel's bottom. It is clear in portrait
    // and white in landscape.
    EXPECT_EQ(bar->frame(), (ui::Rect{0, panel->frame().size.height - c.barHeight, c.parent.width, c.barHeight}));
    EXPECT_EQ(bar->backgroundColor(), portrait ? ui::Color::clear() : ui::Color::white());
    const ui::Rect row = panel->viewWithTag(CustomWorkMenu::KButtonRowTag)->frame();
    EXPECT_EQ(row.origin.y, c.titleHeight);
    // The button row fills the height between the title and the bar.
    EXPECT_EQ(row.size.height, panel->frame().size.height - c.titleHeight - c.barHeight);
    EXPECT_EQ(buttonIn(panel, BrushesToolMenu::KSettingsButtonTag)->frame().origin.x, c.parent.width * 3 / 4);
  }
}

// On the phone the eraser toggle starts hidden, and a drawing stroke does not change the panel's
// height.
TEST_F(BrushesPanelTest, ThePhonePanelShowsItsEraserToggleOnlyWhileFoldedAndDoesNotFoldForAStroke) {
  SysInfoTestApi::ScopedProfile device(workpaneltest::phone());
  WorkPanelRootMenu root({320, 568});
  ui::View* panel = showPanel(root);
  CustomButton* toggle = buttonIn(panel, CustomWorkMenu::KEraserButtonTag);
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isHidden());
  const double height = panel->frame().size.height;
  menu.handleStartDrawAction();
  finishAnimations();
  EXPECT_EQ(panel->frame().size.height, height) << "a stroke does not fold the phone panel";

  const int counter = g_ui_animation_counter;
  // Folding shows the toggle at once, and it ends fully opaque. Unfolding leaves it visible until
  // the fade ends, then hides it at alpha 0, and no animation is left running afterwards.
  menu.workPanel()->updatePanelForSwipeDown();
  EXPECT_FALSE(toggle->isHidden());
  finishAnimations();
  EXPECT_EQ(toggle->alpha(), 1);
  EXPECT_EQ(g_ui_animation_counter, counter);
  menu.workPanel()->updatePanelForSwipeUp();
  EXPECT_FALSE(toggle->isHidden()) << "it fades first";
  finishAnimations();
  EXPECT_TRUE(toggle->isHidden());
  EXPECT_EQ(toggle->alpha(), 0);
  EXPECT_EQ(g_ui_animation_counter, counter);
}

// The phone's eraser toggle against the tool double.
class BrushesPhoneToggleTest : public BrushesToolScreenTest {
 protected:
  // Runs the screen fixture on the kRemovalPhone2 device, where the panel has the eraser toggle.
  BrushesPhoneToggleTest() : BrushesToolScreenTest(removal_tool_test::kRemovalPhone2) {}
};

TEST_F(BrushesPhoneToggleTest, TheToggleSwitchesBrushAndEraserAndFollowsTheRow) {
  // The panel opens on the darken type, so the tool calls below show which filter value the toggle
  // keeps.
  showPanel(BrushesToolMenu::KBrushDarken);
  CustomButton* toggle = button(CustomWorkMenu::KEraserButtonTag);
  ASSERT_NE(toggle, nullptr);
  // Each tap flips the menu's active tool and the row's brush and eraser buttons together. Each
  // switch sends the tool a mask mode and then the same filter value, 1, both times.
  tap(*toggle);
  EXPECT_EQ(toggle->getCurrentState(), CustomButton::kStateActive);
  EXPECT_EQ(menu->activeTool(), BrushesToolMenu::KEditToolEraser);
  EXPECT_EQ(button(BrushesToolMenu::KEraserButtonTag)->getCurrentState(), CustomButton::kStateActive);
  EXPECT_EQ(button(BrushesToolMenu::KBrushButtonTag)->getCurrentState(), CustomButton::kStateNormal);
  tap(*toggle);
  EXPECT_EQ(toggle->getCurrentState(), CustomButton::kStateNormal);
  EXPECT_EQ(menu->activeTool(), BrushesToolMenu::KEditToolBrush);
  EXPECT_EQ(button(BrushesToolMenu::KBrushButtonTag)->getCurrentState(), CustomButton::kStateActive);
  EXPECT_EQ(takeBrushesCalls(),
            (BrushesPanelLines{"setMaskMode 3", "onFilterChanged 1", "setMaskMode 1", "onFilterChanged 1"}))
      << "both keep the brush type";

  // Presses on the row's own buttons are mirrored on the toggle: the eraser turns it active,
  // settings leave it as it was, and the brush returns it to normal.
  press(BrushesToolMenu::KEraserButtonTag);
  finishAnimations();
  EXPECT_EQ(toggle->getCurrentState(), CustomButton::kStateActive) << "the row's eraser shows on the toggle";
  press(BrushesToolMenu::KSettingsButtonTag);
  finishAnimations();
  EXPECT_EQ(toggle->getCurrentState(), CustomButton::kStateActive) << "Settings leaves it";
  press(BrushesToolMenu::KBrushButtonTag);
  finishAnimations();
  EXPECT_EQ(toggle->getCurrentState(), CustomButton::kStateNormal);
}

}  // namespace
}  // namespace brushes_test
