// The tools menu: the choices its buttons send, its layouts per device, its title look and fitting.
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenu.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/UIMenu/BottomContainer/MainMenuScrollView.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenuDelegate.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsSubMenuData.h"
#include "platform/ui/Label.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

using platform::UserInterfaceIdiom;

// One delegate call with all three of its arguments; the defaulted == lets EXPECT_EQ compare whole
// vectors of them.
struct ToolsMenuPress {
  int type;
  int parameterId;
  bool alreadyActive;
  bool operator==(const ToolsMenuPress&) const = default;
};

class ToolsMenuRecordingDelegate : public ToolsMenuDelegate {
 public:
  // The third argument is kept as alreadyActive, which the tests read as "this button was already
  // the active one".
  void mainMenuBtnPressedWithType(int type, int parameterId, bool buttonState) override {
    presses.push_back({type, parameterId, buttonState});
  }
  std::vector<ToolsMenuPress> presses;
};

// Collects the buttons in subview order and skips any other subviews; the tests index the result
// by position.
std::vector<CustomTitleIconButton*> toolsMenuButtons(const ToolsMenu& menu) {
  std::vector<CustomTitleIconButton*> buttons;
  for (const auto& subview : menu.scrollView()->subviews()) {
    if (auto* button = dynamic_cast<CustomTitleIconButton*>(subview.get())) buttons.push_back(button);
  }
  return buttons;
}

// The tools menu as the bottom container makes it: the container (its root view) is a strip of
// 47 points at the bottom of a screen of the device's size.
class ToolsMenuTest : public ::testing::Test {
 protected:
  // Each call replaces the profile, the screen, the container and the menu. The profile comes
  // first so that the menu's constructor and initControls already see the device.
  ToolsMenu& makeMenu(UserInterfaceIdiom idiom, double width, double height, double scale = 2) {
    device.emplace(SysInfoTestApi::profile(idiom, width, height, scale));
    screen = std::make_unique<ui::View>(ui::Rect{0, 0, width, height});
    container = screen->addSubview(std::make_unique<ui::View>(ui::Rect{0, height - 47, width, 47}));
    menu = std::make_unique<ToolsMenu>(container, &delegate, ui::Rect{0, 0, width, 47});
    menu->initControls();
    return *menu;
  }

  // A virtual run loop, so the tests can move time forward with advance instead of waiting.
  testsupport::VirtualMainRunLoop runLoop;
  // English is in force for every test, so titles and fonts are predictable; one test overrides it
  // per case.
  testsupport::ScopedEnvironment english{"LANGUAGE", "en"};
  std::optional<SysInfoTestApi::ScopedProfile> device;
  ToolsMenuRecordingDelegate delegate;
  std::unique_ptr<ui::View> screen;
  ui::View* container = nullptr;
  std::unique_ptr<ToolsMenu> menu;
};

TEST_F(ToolsMenuTest, EachButtonSendsItsToolAndParameterAndTheSameButtonAgainSaysItWasActive) {
  ToolsMenu& tools = makeMenu(UserInterfaceIdiom::Phone, 320, 568);
  const std::vector<CustomTitleIconButton*> buttons = toolsMenuButtons(tools);
  ASSERT_EQ(buttons.size(), 4u);
  // The presses run 0, 1, 2, 3, then 3 again, which reports true, then 1, which reports false
  // because 3 was the active button.
  for (int index : {0, 1, 2, 3, 3, 1}) buttons[index]->sendActionsForControlEvents(ui::kControlEventTouchDown);
  EXPECT_EQ(delegate.presses,
            (std::vector<ToolsMenuPress>{
                {3, 0, false}, {3, 2, false}, {3, 1, false}, {4, 0, false}, {4, 0, true}, {3, 2, false}}))
      << "Quick Repair is (3, 2) and Line Removal (3, 1), not in tag order";

  // Only the chosen button is active, in the chosen colour.
  for (CustomTitleIconButton* button : buttons) {
    // buttons[1] was pressed last, so it alone should be active.
    const bool chosen = button == buttons[1];
    EXPECT_EQ(button->getCurrentState(), chosen ? CustomButton::kStateActive : CustomButton::kStateNormal);
    EXPECT_EQ(button->titleColorForState(ui::kControlStateNormal),
              chosen ? ui::Color::rgb(0, 199, 140) : ui::Color::rgb(196, 203, 222, 0.42));
  }
  // The press starts a pulse animation on the chosen button's image, and 0.25 seconds of virtual
  // time removes it.
  EXPECT_TRUE(buttons[1]->imageView().layer().hasAnimation(ToolsMenu::KPulseKey));
  runLoop.advance(0.25);
  EXPECT_FALSE(buttons[1]->imageView().layer().hasAnimation(ToolsMenu::KPulseKey)) << "the pulse is removed when over";

  // After resetButtons, buttons[1] is no longer active even though it was the last chosen, so
  // pressing it again reports false.
  tools.resetButtons();
  for (CustomTitleIconButton* button : buttons) EXPECT_EQ(button->getCurrentState(), CustomButton::kStateNormal);
  buttons[1]->sendActionsForControlEvents(ui::kControlEventTouchDown);
  EXPECT_EQ(delegate.presses.back(), (ToolsMenuPress{3, 2, false})) << "after a reset no button is active";
}

TEST_F(ToolsMenuTest, ButtonsOutsideTheFourSendTheirOwnChoices) {
  // choiceForTag is static and needs no menu: tag 4 maps to (9, 0), and each other tag tried
  // outside 0 to 4 maps to (3, 0).
  EXPECT_EQ(ToolsMenu::choiceForTag(4), (ToolsMenu::Choice{9, 0}));
  for (int tag : {-1, 5, 1001}) EXPECT_EQ(ToolsMenu::choiceForTag(tag), (ToolsMenu::Choice{3, 0})) << tag;
}

TEST_F(ToolsMenuTest, TheChosenFrameIsZeroBeforeAnyChoiceAndInWindowCoordinatesAfter) {
  ToolsMenu& tools = makeMenu(UserInterfaceIdiom::Phone, 320, 568);
  // Before any press, both frames and the panel width are zero.
  EXPECT_EQ(tools.getActiveMenuBtnFrame(), ui::Rect());
  EXPECT_EQ(tools.getActiveMenuBtnFrameAccordingToRootView(), ui::Rect());
  EXPECT_EQ(tools.getButtonsPanelWidth(), 0);

  toolsMenuButtons(tools)[2]->sendActionsForControlEvents(ui::kControlEventTouchDown);
  // The third button of four 80-point buttons on a 320-point phone sits at 2 * 80 = 160.
  EXPECT_EQ(tools.getActiveMenuBtnFrame(), ui::Rect(160, 0, 80, 47));
  EXPECT_EQ(tools.getButtonsPanelWidth(), 400);
  // The menu has no root menu: the frame is placed in the window, where the strip sits 521
  // points down the screen.
  EXPECT_EQ(tools.getActiveMenuBtnFrameAccordingToRootView(), ui::Rect(160, 521, 80, 47));
}

// One device's expected layout: the frames of the menu view and of the scroll view, each button's
// x in order, the shared button width and the scroll content width.
struct ToolsMenuLayoutCase {
  const char* name;
  UserInterfaceIdiom idiom;
  double width, height;
  ui::Rect menuView;
  ui::Rect scroll;
  std::vector<double> buttonXs;
  double buttonWidth;
  double contentWidth;
};

TEST_F(ToolsMenuTest, LaysTheButtonsOutForPhonesAndTablets) {
  const UserInterfaceIdiom phone = UserInterfaceIdiom::Phone, tablet = UserInterfaceIdiom::Pad;
  // On a phone the buttons are a quarter of the width each, 320 / 4 = 80 and 568 / 4 = 142. On a
  // tablet the 512-point scroll view is centred, (1024 - 512) / 2 = 256 and (768 - 512) / 2 = 128.
  // Its buttons step 131 = 116 + 15.
  const ToolsMenuLayoutCase cases[] = {
      {"phone portrait", phone, 320, 568, {0, 0, 320, 47}, {0, 0, 320, 47}, {0, 80, 160, 240}, 80, 321},
      // Made across the shorter width, then laid out again across the longer side.
      {"phone landscape", phone, 568, 320, {0, 0, 568, 47}, {0, 0, 568, 47}, {0, 142, 284, 426}, 142, 569},
      // Wider than half the screen: four buttons of (512 - 45) / 4 points, 15 apart, centred.
      {"tablet", tablet, 1024, 768, {0, 0, 1024, 47}, {256, 0, 512, 47}, {0, 131, 262, 393}, 116, 465},
      {"tablet portrait", tablet, 768, 1024, {0, 0, 768, 47}, {128, 0, 512, 47}, {0, 131, 262, 393}, 116, 465},
  };
  for (const ToolsMenuLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // makeMenu rebuilds everything from scratch, so no case carries state into the next.
    ToolsMenu& tools = makeMenu(c.idiom, c.width, c.height);
    EXPECT_EQ(tools.getView()->superview(), container);
    EXPECT_EQ(tools.getView()->frame(), c.menuView);
    EXPECT_EQ(tools.scrollView()->frame(), c.scroll);
    EXPECT_EQ(tools.scrollView()->contentSize().width, c.contentWidth);
    std::vector<double> xs;
    for (CustomTitleIconButton* button : toolsMenuButtons(tools)) {
      xs.push_back(button->frame().origin.x);
      EXPECT_EQ(button->frame().size, ui::Size(c.buttonWidth, 47));
    }
    EXPECT_EQ(xs, c.buttonXs);
  }
}

TEST_F(ToolsMenuTest, APhoneTurnsItsButtonsWithTheInterfaceAndATabletKeepsThem) {
  ToolsMenu& phone = makeMenu(UserInterfaceIdiom::Phone, 320, 568);
  // Turning a phone to landscape lays the buttons out across 568: the fourth is at 3 * 142 = 426.
  phone.updateiPhoneMainMenuBtnsForOrientation(ui::InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(toolsMenuButtons(phone)[3]->frame(), ui::Rect(426, 0, 142, 47));
  EXPECT_EQ(phone.scrollView()->frame(), ui::Rect(0, 0, 568, 47));
  phone.updateiPhoneMainMenuBtnsForOrientation(ui::InterfaceOrientation::Portrait);
  EXPECT_EQ(toolsMenuButtons(phone)[3]->frame(), ui::Rect(240, 0, 80, 47));
  EXPECT_EQ(phone.scrollView()->contentSize().width, 321);
  // At 375 points the buttons are 93 wide, 375 / 4 rounded down, and the fourth sits at 3 * 93 =
  // 279.
  phone.updateMainMenuToFitSize({375, 47});
  EXPECT_EQ(toolsMenuButtons(phone)[3]->frame(), ui::Rect(279, 0, 93, 47));
  EXPECT_EQ(phone.getView()->frame(), ui::Rect(0, 0, 375, 47));

  ToolsMenu& tablet = makeMenu(UserInterfaceIdiom::Pad, 1024, 768);
  // The phone-only relayout leaves the tablet's second button at 131.
  tablet.updateiPhoneMainMenuBtnsForOrientation(ui::InterfaceOrientation::Portrait);
  EXPECT_EQ(toolsMenuButtons(tablet)[1]->frame(), ui::Rect(131, 0, 116, 47)) << "a tablet ignores the phone's relayout";
  // At 400 points, under half of the 1024-point screen, the buttons are 100 wide with no gap, and
  // the scroll view fills the width.
  tablet.updateMainMenuToFitSize({400, 47});
  EXPECT_EQ(toolsMenuButtons(tablet)[1]->frame(), ui::Rect(100, 0, 100, 47)) << "narrower than half the screen";
  EXPECT_EQ(tablet.scrollView()->frame(), ui::Rect(0, 0, 400, 47));
}

TEST_F(ToolsMenuTest, TheTabletsChosenFrameCountsFromTheCentredButtonRow) {
  ToolsMenu& tools = makeMenu(UserInterfaceIdiom::Pad, 1024, 768);
  // A tablet picks on touch-up inside. The chosen frame adds the scroll view's 256-point offset to
  // the fourth button's x of 393.
  toolsMenuButtons(tools)[3]->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(tools.getActiveMenuBtnFrame(), ui::Rect(256 + 393, 0, 116, 47));
  EXPECT_EQ(delegate.presses, (std::vector<ToolsMenuPress>{{4, 0, false}}));
}

TEST_F(ToolsMenuTest, ShowAndHideSlideTheMenuAgainstTheBottomOfItsRootView) {
  ToolsMenu& tools = makeMenu(UserInterfaceIdiom::Phone, 320, 568);
  // Hidden, the 64-point view sits at y 47, just below the 47-point container. Shown, it sits at
  // -17, so its bottom, -17 + 64 = 47, meets the container's bottom.
  tools.hide();
  EXPECT_FALSE(tools.isVisible());
  EXPECT_EQ(tools.getView()->frame(), ui::Rect(0, 47, 320, 64));
  tools.show();
  EXPECT_TRUE(tools.isVisible());
  EXPECT_EQ(tools.getView()->frame(), ui::Rect(0, -17, 320, 64));

  ToolsMenu& large = makeMenu(UserInterfaceIdiom::Phone, 414, 736, 3);
  large.show();
  // On the larger phone the view is 48 high at -1, whose bottom also lands at 47.
  EXPECT_EQ(large.getView()->frame(), ui::Rect(0, -1, 414, 48)) << "a 5.5-inch phone's menu is lower";
}

TEST_F(ToolsMenuTest, ButtonsLeftInTheTreeAfterTheMenuIsGoneDoNothing) {
  ToolsMenu& tools = makeMenu(UserInterfaceIdiom::Phone, 320, 568);
  CustomTitleIconButton* button = toolsMenuButtons(tools)[1];
  // Destroying the ToolsMenu leaves its buttons in the view tree that screen owns, so the button
  // pointer stays valid for the press.
  menu.reset();  // the view tree keeps the buttons
  button->sendActionsForControlEvents(ui::kControlEventTouchDown);
  EXPECT_TRUE(delegate.presses.empty());
}

// The expected look for one interface language: the first button's title, the font name, and the
// largest font size.
struct ToolsMenuLookCase {
  const char* language;
  const char* title;
  const char* font;
  int maxSize;
};

TEST_F(ToolsMenuTest, TitlesFollowTheInterfaceLanguagesLook) {
  const ToolsMenuLookCase cases[] = {
      {"en", "object removal", "Baron Neue", 7},
      {"uk", "ОБ'ЄКТИ", "Roboto-Medium", 9},
      {"ru", "ОБЪЕКТЫ", "Roboto-Medium", 9},
  };
  for (const ToolsMenuLookCase& c : cases) {
    SCOPED_TRACE(c.language);
    // This nested variable overrides the fixture's English for one iteration only, and makeMenu
    // runs after it, so the menu reads the new language.
    const testsupport::ScopedEnvironment language("LANGUAGE", c.language);
    ToolsMenu& tools = makeMenu(UserInterfaceIdiom::Phone, 320, 568);
    EXPECT_EQ(ToolsMenu::maxTitleFontSize(), c.maxSize);
    for (CustomTitleIconButton* button : toolsMenuButtons(tools)) {
      EXPECT_EQ(button->titleLabel().font().fontName(), c.font);
      EXPECT_LE(button->titleLabel().font().pointSize(), c.maxSize);
    }
    EXPECT_EQ(toolsMenuButtons(tools)[0]->titleForState(ui::kControlStateNormal), c.title);
  }
}

TEST_F(ToolsMenuTest, ATitleIsSetAtTheLargestSizeThatFitsAndAtFourWhenNothingDoes) {
  ui::Label label;
  label.setFont(*ui::Font::fontWithName("Baron Neue", 7));
  label.setText("line removal");
  // sizeLabel returns the size it picked and sets the label's frame to the given rect.
  EXPECT_EQ(ToolsMenu::sizeLabel(label, {0, 0, 78, 12}, 7), 7);
  EXPECT_EQ(label.frame(), ui::Rect(0, 0, 78, 12));
  EXPECT_EQ(ToolsMenu::sizeLabel(label, {0, 0, 78, 20}, 7), 7) << "the largest size wins when several fit";
  label.setText("removal");
  // When even 5 points does not fit, the result falls to 4.
  EXPECT_EQ(ToolsMenu::sizeLabel(label, {0, 0, 4, 3}, 7), 4) << "not even 5 points fit: 4";

  const std::vector<std::string> titles{"quick repair", "clone stamp"};
  const int roomy = ToolsMenu::getFontSizeForStrings(titles, {78, 12}, 7);
  const int tight = ToolsMenu::getFontSizeForStrings(titles, {30, 12}, 7);
  EXPECT_EQ(roomy, 7);
  EXPECT_LT(tight, roomy) << "the longest title decides";
  EXPECT_GE(tight, 4);
  // With no titles, the maximum size comes back unchanged.
  EXPECT_EQ(ToolsMenu::getFontSizeForStrings({}, {1, 1}, 7), 7);
}

TEST(ToolsSubMenuData, DescribesFourSubMenusAndNothingForOtherTypes) {
  // For types without a sub-menu, the description is an empty optional.
  for (int type : {2, 4, 5, 7, 10, -1}) EXPECT_FALSE(ToolsSubMenuData(type).getArrayWithButtonsDescription()) << type;

  const auto retouch = ToolsSubMenuData(3).getArrayWithButtonsDescription();
  ASSERT_TRUE(retouch);
  EXPECT_EQ(*retouch, (ToolsSubMenuDescription{"Remove",
                                               {"objects_normal", "lines_normal", "spots_normal"},
                                               {"objects_active", "lines_active", "spots_active"},
                                               {"Objects", "Lines", "Spots"}}));
  // Types 0 and 1 share one description.
  EXPECT_EQ(ToolsSubMenuData(0).getArrayWithButtonsDescription(), ToolsSubMenuData(1).getArrayWithButtonsDescription());
  EXPECT_EQ(ToolsSubMenuData(0).getArrayWithButtonsDescription()->normalImages,
            (std::vector<std::string>{"stamp_normal", "liquify_normal", "red_eye_normal"}));
  const auto edits = ToolsSubMenuData(8).getArrayWithButtonsDescription();
  ASSERT_TRUE(edits);
  EXPECT_EQ(edits->groupTitle, "Adjust");
  EXPECT_EQ(edits->titles.size(), 8u);
  EXPECT_EQ(edits->activeImages[1], "wb_active");
  const auto brushes = ToolsSubMenuData(9).getArrayWithButtonsDescription();
  ASSERT_TRUE(brushes);
  EXPECT_EQ(brushes->titles.back(), "Smudge");
  EXPECT_EQ(brushes->normalImages[3], "detail_normal");
}

}  // namespace
