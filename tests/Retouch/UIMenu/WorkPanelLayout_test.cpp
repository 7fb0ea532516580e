// The work panel's pieces as each device class lays them out: strip heights, the button rows, the
// apply-and-cancel strip in each orientation and the title strip of each tool type.
#include <gtest/gtest.h>

#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "tests/Retouch/UIMenu/WorkPanelRootMenu.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"

namespace {

using workpaneltest::buttonsIn;
using workpaneltest::makePanel;

// One device class's expected layout: the parent size given to the root menu, the apply strip's
// height, the title strip's height and the y of the row's middle button; the row's own frame is
// derived from these in the test rather than stored.
struct WorkPanelDeviceCase {
  const char* name;
  platform::DeviceProfile device;
  ui::Size parent;
  double applyHeight;
  double titleHeight;  // 0: no title strip
  // Offset of the middle button inside the row; its height must be the row's height minus this, so
  // the button reaches the row's bottom; on the phone the row is 160 - 54 - 44 = 62 high, giving a
  // button at y 10 and 52 high.
  double rowButtonY;
};

// Found by gtest through argument-dependent lookup in this namespace, so a failing case prints its
// name instead of a dump of the struct's bytes.
void PrintTo(const WorkPanelDeviceCase& test, std::ostream* out) { *out << test.name; }

class WorkPanelDeviceLayout : public ::testing::TestWithParam<WorkPanelDeviceCase> {};

// Builds a 160-high crop panel at the parent's bottom and checks that the strips stack: title at
// the top, apply strip at the bottom, the button row in between.
TEST_P(WorkPanelDeviceLayout, StripHeightsAndTheRowFollowTheDeviceClass) {
  const WorkPanelDeviceCase& device = GetParam();
  // Declared first so the profile is in force while the root menu and panel are built, and is
  // destroyed only after both of them.
  SysInfoTestApi::ScopedProfile profile(device.device);
  // The root menu installs itself as the root menu in its constructor and clears it in its
  // destructor; it outlives the panel because the panel is declared after it.
  WorkPanelRootMenu root(device.parent);
  const double width = device.parent.width, height = 160;
  // The panel sits at the parent's bottom: on the phone y = 568 - 160 = 408.
  auto panel = makePanel(CustomWorkMenu::KToolCrop, {0, device.parent.height - height, width, height});
  ui::View& view = *panel->getWorkPanelView();

  ui::View* strip = view.viewWithTag(CustomWorkMenu::KApplyCancelPanelTag);
  ASSERT_NE(strip, nullptr);
  // Anchored to the panel's bottom: on the phone at y = 160 - 44 = 116 and 44 high.
  EXPECT_EQ(strip->frame(), ui::Rect(0, height - device.applyHeight, width, device.applyHeight));

  ui::View* title = view.viewWithTag(CustomWorkMenu::KTitlePanelTag);
  // A titleHeight of 0 marks the tablet case, which has no title strip and does not report itself
  // whole-visible.
  if (device.titleHeight == 0) {
    EXPECT_EQ(title, nullptr);
    EXPECT_FALSE(panel->isPanelWholeVisible()) << "a tablet panel never collapses";
  } else {
    ASSERT_NE(title, nullptr);
    // On the phone this is 640 by 54.
    EXPECT_EQ(title->frame(), ui::Rect(0, 0, 2 * device.parent.width, device.titleHeight))
        << "twice the parent's shorter side, so that it can slide to its second half";
    EXPECT_TRUE(panel->isPanelWholeVisible());
  }

  ui::View* row = view.viewWithTag(CustomWorkMenu::KButtonRowTag);
  ASSERT_NE(dynamic_cast<ui::ScrollView*>(row), nullptr);
  // The row fills the gap between the strips: phone y 54 and 62 high, large phone y 42 and 160 -
  // 42 - 34 = 84 high, tablet y 0 and 160 - 45 = 115 high.
  EXPECT_EQ(row->frame(), ui::Rect(0, device.titleHeight, width, height - device.titleHeight - device.applyHeight));
  // Only the tablet wraps its buttons in a container; on phones they sit directly in the row, so
  // the lookup falls back to the row itself.
  ui::View* container = row->viewWithTag(CustomWorkMenu::KPadButtonContainerTag);
  const std::vector<CustomButton*> buttons = buttonsIn(container ? *container : *row);
  ASSERT_EQ(buttons.size(), 3u);
  std::vector<int> tags;
  for (CustomButton* button : buttons) tags.push_back(button->tag());
  EXPECT_EQ(tags, (std::vector<int>{109, 104, 106}));
  // The middle button is checked since the first may carry extra subviews, such as a separator at
  // its left.
  EXPECT_EQ(buttons[1]->frame().origin.y, device.rowButtonY);
  EXPECT_EQ(buttons[1]->frame().size.height, row->frame().size.height - device.rowButtonY);
  // The row starts with its first button active and the rest normal.
  EXPECT_EQ(buttons[0]->getCurrentState(), CustomButton::kStateActive);
  EXPECT_EQ(buttons[1]->getCurrentState(), CustomButton::kStateNormal);
}

// The name lambda turns each case's name into the test's suffix, so names must stay unique and be
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Devices, WorkPanelDeviceLayout,
                         ::testing::Values(WorkPanelDeviceCase{"Tablet", workpaneltest::tablet(), {1024, 768}, 45, 0, 0},
                                           WorkPanelDeviceCase{"Phone", workpaneltest::phone(), {320, 568}, 44, 54, 10},
                                           WorkPanelDeviceCase{"LargePhone", workpaneltest::largePhone(), {414, 736}, 34,
                                                               42, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The phone part lives in its own block so its profile and root menu are destroyed before the
// tablet ones are made, and only one root menu is installed at a time.
TEST(WorkPanelRows, PhoneButtonsShareTheWidthUnroundedAndTheTabletRowIsCentredOnTheMainMenu) {
  {
    SysInfoTestApi::ScopedProfile profile(workpaneltest::phone());
    WorkPanelRootMenu root({320, 568});
    // A 158-high panel at the bottom of the 568-high parent: y = 568 - 158 = 410.
    auto panel = makePanel(CustomWorkMenu::KToolCrop, {0, 410, 320, 158});
    const std::vector<CustomButton*> buttons = buttonsIn(*panel->getWorkPanelView()->viewWithTag(CustomWorkMenu::KButtonRowTag));
    ASSERT_EQ(buttons.size(), 3u);
    // The phone's buttons share the width exactly: the second starts at 106.666…, not at a rounded
    // 106.
    EXPECT_DOUBLE_EQ(buttons[1]->frame().origin.x, 320.0 / 3);
    EXPECT_DOUBLE_EQ(buttons[2]->frame().size.width, 320.0 / 3);
  }
  SysInfoTestApi::ScopedProfile profile(workpaneltest::tablet());
  // The main menu's width of 700 is what the root menu answers from getMainMenuBtnsFrame, and the
  // tablet row centres on it.
  WorkPanelRootMenu root({1024, 768}, 700);
  auto panel = makePanel(CustomWorkMenu::KToolCrop, {0, 658, 1024, 110});
  ui::View* container = panel->getWorkPanelView()->viewWithTag(CustomWorkMenu::KPadButtonContainerTag);
  ASSERT_NE(container, nullptr);
  // Centred: x = 512 - 350 = 162, width 700, height 65.
  EXPECT_EQ(container->frame(), ui::Rect(1024 / 2 - 700 / 2, 0, 700, 65));
  const std::vector<CustomButton*> buttons = buttonsIn(*container);
  ASSERT_EQ(buttons.size(), 3u);
  // Widths stay fractional at 233.33… while each origin is truncated from the running sum: 700 / 3
  // = 233.33… becomes 233.
  EXPECT_EQ(buttons[1]->frame().origin.x, 233) << "the running position, truncated";
  EXPECT_DOUBLE_EQ(buttons[1]->frame().size.width, 700.0 / 3);
  // A separator at the right edge of every button, and one at the left of the first.
  EXPECT_EQ(buttons[0]->subviews().size() - buttons[1]->subviews().size(), 1u);
}

// One tool row on one device, with whether its first button should start active.
struct WorkPanelActiveCase {
  platform::DeviceProfile device;
  int toolType;
  bool firstActive;
};

TEST(WorkPanelRows, TheFirstButtonStartsActiveExceptInThePhonesRedEyeRow) {
  const WorkPanelActiveCase cases[] = {
      {workpaneltest::phone(), CustomWorkMenu::KToolRedEye, false},
      {workpaneltest::phone(), CustomWorkMenu::KToolLiquify, true},
      {workpaneltest::phone(), CustomWorkMenu::KToolBrushes, true},
      {workpaneltest::tablet(), CustomWorkMenu::KToolRedEye, true},
  };
  // The profile and root menu live in the loop body, so each case's are destroyed before the next
  // case installs its own.
  for (const WorkPanelActiveCase& test : cases) {
    SysInfoTestApi::ScopedProfile profile(test.device);
    WorkPanelRootMenu root({test.device.screenWidth, test.device.screenHeight});
    auto panel = makePanel(test.toolType, {0, 0, test.device.screenWidth, 160});
    ui::View* row = panel->getWorkPanelView()->viewWithTag(CustomWorkMenu::KButtonRowTag);
    ui::View* container = row->viewWithTag(CustomWorkMenu::KPadButtonContainerTag);
    const std::vector<CustomButton*> buttons = buttonsIn(container ? *container : *row);
    // An ASSERT here returns from the whole test, so the cases after a failing one are not run.
    ASSERT_GE(buttons.size(), 2u) << "tool type " << test.toolType;
    // Comparing the bool covers both directions with one expectation: the red-eye phone row must
    // not start active, the others must.
    EXPECT_EQ(buttons[0]->getCurrentState() == CustomButton::kStateActive, test.firstActive)
        << "tool type " << test.toolType << " on " << (test.device.isPad() ? "a tablet" : "a phone");
    // Every button after the first stays normal in each case, so the phone's red-eye row starts
    // with none active.
    for (size_t i = 1; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->getCurrentState(), CustomButton::kStateNormal);
  }
}

TEST(WorkPanelRows, AToolTypeWithoutADescriptionGivesAnEmptyRow) {
  // Each listed tool type is built on both devices under one root menu per device.
  for (const platform::DeviceProfile& device : {workpaneltest::phone(), workpaneltest::tablet()}) {
    SysInfoTestApi::ScopedProfile profile(device);
    WorkPanelRootMenu root({device.screenWidth, device.screenHeight});
    for (int toolType : {1, 2, 4, 5, 10}) {
      auto panel = makePanel(toolType, {0, 0, device.screenWidth, 160});
      ui::View* row = panel->getWorkPanelView()->viewWithTag(CustomWorkMenu::KButtonRowTag);
      // The row view exists even when the tool type gives it no buttons.
      ASSERT_NE(row, nullptr) << "tool type " << toolType;
      ui::View* container = row->viewWithTag(CustomWorkMenu::KPadButtonContainerTag);
      EXPECT_TRUE(buttonsIn(container ? *container : *row).empty()) << "tool type " << toolType;
    }
  }
}

// One orientation's apply-and-cancel strip: the strip's background, whether its title label is
// shown and the buttons' title colour in the normal state.
struct WorkPanelStripCase {
  const char* name;
  platform::DeviceProfile device;
  ui::Size parent;
  ui::Color background;
  bool titleShown;
  ui::Color normalTitle;
};

void PrintTo(const WorkPanelStripCase& test, std::ostream* out) { *out << test.name; }

class WorkPanelApplyCancelStrip : public ::testing::TestWithParam<WorkPanelStripCase> {};

// The strip is built directly on a default-constructed panel, without initWithTool; the caller
// owns the returned view.
TEST_P(WorkPanelApplyCancelStrip, ColoursAndTheTitleFollowTheOrientation) {
  const WorkPanelStripCase& test = GetParam();
  SysInfoTestApi::ScopedProfile profile(test.device);
  WorkPanelRootMenu root(test.parent);
  CustomWorkMenu panel;
  const double width = test.parent.width;
  const std::unique_ptr<ui::View> strip = panel.createApplyCancelPanelWithFrame({0, 0, width, 44}, "Crop");
  EXPECT_EQ(strip->tag(), CustomWorkMenu::KApplyCancelPanelTag);
  EXPECT_EQ(strip->backgroundColor(), test.background);

  auto* cancel = dynamic_cast<ui::Button*>(strip->viewWithTag(CustomWorkMenu::KCancelButtonTag));
  auto* apply = dynamic_cast<ui::Button*>(strip->viewWithTag(CustomWorkMenu::KApplyButtonTag));
  ASSERT_TRUE(cancel && apply);
  EXPECT_EQ(cancel->currentTitle(), "Cancel");
  EXPECT_EQ(apply->currentTitle(), "Apply");
  // Cancel is inset 5 from the left and apply ends 10 before the right edge: 310 in phone
  // portrait.
  EXPECT_EQ(cancel->frame().origin.x, 5);
  EXPECT_DOUBLE_EQ(apply->frame().maxX(), width - 10);
  EXPECT_GT(cancel->frame().size.width, 20) << "fitted to its title and icon, plus 20";
  EXPECT_EQ(cancel->frame().size.height, 44);
  // Only the left margin is flexible, so apply stays pinned to the right edge when the strip
  // widens.
  EXPECT_EQ(apply->autoresizingMask(), unsigned(ui::kAutoresizingFlexibleLeftMargin));
  EXPECT_EQ(cancel->titleColorForState(ui::kControlStateNormal), test.normalTitle);
  EXPECT_EQ(apply->titleColorForState(ui::kControlStateNormal), test.normalTitle);

  ui::Label* title = nullptr;
  // The last label among the strip's direct subviews is taken as the title.
  for (const std::unique_ptr<ui::View>& subview : strip->subviews())
    if (auto* label = dynamic_cast<ui::Label*>(subview.get())) title = label;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Crop");
  EXPECT_EQ(title->isHidden(), !test.titleShown);
  const ui::Rect frame = title->frame();
  // For example, a strip 568 wide and a label 61 wide give (568 - 61) / 2 = 253.5, truncated to
  // 253.
  EXPECT_EQ(frame.origin.x, std::trunc((width - frame.size.width) / 2)) << "centred on whole points";
}

// The normal title colour in phone landscape and on the tablet; phone portrait uses white on a
// clear strip.
const ui::Color kWorkPanelGray{0.5, 0.5, 0.5, 1};

INSTANTIATE_TEST_SUITE_P(
    Orientations, WorkPanelApplyCancelStrip,
    ::testing::Values(
        WorkPanelStripCase{"PhonePortrait", workpaneltest::phone(), {320, 568}, ui::Color::clear(), false, ui::Color::white()},
        WorkPanelStripCase{"PhoneLandscape", workpaneltest::phone(), {568, 320}, ui::Color::white(), true, kWorkPanelGray},
        WorkPanelStripCase{"TabletPortrait", workpaneltest::tablet(), {768, 1024}, ui::Color::white(), true, kWorkPanelGray}),
    [](const auto& info) { return std::string(info.param.name); });

// The buttons the title strip's halves carry, by tool type: tag and whether shown.
struct WorkPanelTitleCase {
  int toolType;
  // Passed as makePanel's third argument; the removal tool with 1 loses one of its title buttons.
  int parameterId;
  // The first half's buttons in order, as tag and whether shown.
  std::vector<std::pair<int, bool>> firstView;
  std::vector<int> secondView;  // empty: no second view
};

// Every case runs on the phone under one root menu; only phones have a title strip.
TEST(WorkPanelTitleStrip, EachToolTypeGetsItsButtonsAndTheModeViewsTheirRow) {
  SysInfoTestApi::ScopedProfile profile(workpaneltest::phone());
  WorkPanelRootMenu root({320, 568});
  const WorkPanelTitleCase cases[] = {
      {CustomWorkMenu::KToolRemoval, 0, {{13, false}, {3, false}}, {}},
      {CustomWorkMenu::KToolRemoval, 1, {{3, false}}, {}},
      {CustomWorkMenu::KToolBrushes, 0, {{3, false}}, {}},
      {CustomWorkMenu::KToolAdjustments, 0, {{1000, true}, {1001, false}}, {17, 2, 3, 4, 5}},
      {CustomWorkMenu::KToolCloneStamp, 0, {{1001, true}}, {17, 7, 8, 9}},
      {CustomWorkMenu::KToolCrop, 0, {}, {}},
  };
  for (const WorkPanelTitleCase& test : cases) {
    SCOPED_TRACE("tool type " + std::to_string(test.toolType) + ", parameter " + std::to_string(test.parameterId));
    auto panel = makePanel(test.toolType, {0, 410, 320, 158}, test.parameterId);
    ui::View* strip = panel->getWorkPanelView()->viewWithTag(CustomWorkMenu::KTitlePanelTag);
    ASSERT_NE(strip, nullptr);
    // The strip holds at least its first view and the triangle.
    ASSERT_GE(strip->subviews().size(), 2u);
    std::vector<std::pair<int, bool>> first;
    for (CustomButton* button : buttonsIn(*strip->subviews()[0])) first.emplace_back(button->tag(), !button->isHidden());
    EXPECT_EQ(first, test.firstView);

    const bool hasSecond = !test.secondView.empty();
    ASSERT_EQ(strip->subviews().size(), hasSecond ? 3u : 2u) << "first view, [second view,] triangle";
    if (hasSecond) {
      ui::View& second = *strip->subviews()[1];
      // The second half starts right after the first in the 640-wide strip: x 320, 320 wide, 54
      // high.
      EXPECT_EQ(second.frame(), ui::Rect(320, 0, 320, 54));
      const std::vector<CustomButton*> buttons = buttonsIn(second);
      std::vector<int> tags;
      for (CustomButton* button : buttons) tags.push_back(button->tag());
      EXPECT_EQ(tags, test.secondView);
      // The buttons after the first share 270 points starting at 40, each origin truncated;
      // adjustments' five give 270 / 4 = 67.5 and origins 40, 107, 175, 242.
      const double width = (320.0 - 50) / double(buttons.size() - 1);
      for (size_t i = 1; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->frame().origin.x, std::trunc(40 + double(i - 1) * width)) << "mode button " << i;
    }
    // The triangle is always the strip's last subview: hidden, with its bottom 3 above the strip's
    // bottom of 54.
    ui::View* triangle = strip->subviews().back().get();
    EXPECT_EQ(triangle->tag(), CustomWorkMenu::KTriangleTag);
    EXPECT_TRUE(triangle->isHidden());
    EXPECT_DOUBLE_EQ(triangle->frame().maxY(), 54 - 3);
  }
}

}  // namespace
