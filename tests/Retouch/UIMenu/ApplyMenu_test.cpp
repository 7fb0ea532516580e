// The apply bar: its layout on the root view, which presses reach the delegate, its counted
// slides, its buttons after the menu has gone, and the bar as the screen shows it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "Retouch/UIMenu/CreatorlessMenus/ApplyMenu.h"
#include "Retouch/UIMenu/CreatorlessMenus/ApplyMenuDelegate.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewSnapshot.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/support/ControlTouch.h"

namespace {

// Keeps every tag it receives, in order, so a test can compare the exact sequence of presses that
// reached the delegate.
class RecordingApplyMenuDelegate : public ApplyMenuDelegate {
 public:
  void onApplyMenuButtonPressed(std::uint16_t tag) override { tags.push_back(tag); }
  std::vector<std::uint16_t> tags;
};

// A tap is a Began and an Ended touch at the same point, the middle of the control's bounds. This
// is what a release inside the button needs.
void applyMenuTap(ui::Control& control) {
  const ui::Point middle{control.bounds().size.width / 2, control.bounds().size.height / 2};
  testsupport::touchControl(control, ui::TouchPhase::Began, middle);
  testsupport::touchControl(control, ui::TouchPhase::Ended, middle);
}

class ApplyMenuTest : public uitest::ApplicationTest {
 protected:
  // The bar is built inside a 480 by 300 root view. The delegate is set before initControls, and
  // the second constructor argument is null.
  ApplyMenuTest() : root({0, 0, 480, 300}) {
    menu = std::make_unique<ApplyMenu>(&root, nullptr);
    menu->setDelegate(&delegate);
    menu->initControls();
  }

  // Moves the clock 0.05 seconds past the slide's length and runs the pending work, so the slide's
  // end handlers run and lower the animation counter.
  void finishSlide() {
    clock.advance(ApplyMenu::KSlideDuration + 0.05);
    application->runLoop().runPending();
  }

  ui::View root;
  RecordingApplyMenuDelegate delegate;
  // menu is declared last, so it is destroyed before the delegate and the root view that it points
  // to.
  std::unique_ptr<ApplyMenu> menu;
};

TEST_F(ApplyMenuTest, TheBarSpansTheRootViewWithCancelLeftApplyRightAndTheTitleBetween) {
  ui::View* bar = menu->getView();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->superview(), &root);
  // The bar spans the root's whole 480-point width and is 40 points high.
  EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 480, 40));
  ASSERT_NE(menu->cancelButton(), nullptr);
  ASSERT_NE(menu->applyButton(), nullptr);
  // The margins mirror each other: 480 - 10 - 70 = 400. Both buttons are 44 points high at y -2,
  // so they stand out 2 points above and below the 40-point bar.
  EXPECT_EQ(menu->cancelButton()->frame(), ui::Rect(10, -2, 70, 44));
  EXPECT_EQ(menu->applyButton()->frame(), ui::Rect(400, -2, 70, 44));
  EXPECT_TRUE(menu->cancelButton()->imageForState(ui::kControlStateNormal)) << "cancel.png is in the bundle";
  EXPECT_TRUE(menu->applyButton()->imageForState(ui::kControlStateHighlighted)) << "apply_pressed.png is in the bundle";
  // Until setTitle is called the title reads "parameter".
  EXPECT_EQ(menu->getTitle(), "parameter");
  menu->setTitle("Brightness");
  EXPECT_EQ(menu->getTitle(), "Brightness");

  // A second initControls must not add a second bar, so the root still has exactly one subview.
  menu->initControls();
  EXPECT_EQ(root.subviews().size(), 1u) << "a second call builds no second bar";
}

TEST_F(ApplyMenuTest, OnlyApplyAndCancelReachTheDelegate) {
  applyMenuTap(*menu->applyButton());
  applyMenuTap(*menu->cancelButton());
  EXPECT_EQ(delegate.tags, (std::vector<std::uint16_t>{ApplyMenu::KApplyTag, ApplyMenu::KCancelTag}));

  delegate.tags.clear();
  // 65536 and -1 would become 0 and 65535 if narrowed to uint16_t. With no call expected, the menu
  // must decide on the full tag before passing it on as a uint16_t.
  for (const int tag : {2, 3, 255, 65536, -1}) {
    ui::Control other;
    other.setTag(tag);
    menu->onButtonPressed(other);
  }
  EXPECT_EQ(delegate.tags, std::vector<std::uint16_t>{}) << "tags other than 0 and 1 do nothing";

  // With the delegate cleared, a press on Apply must reach nothing.
  menu->setDelegate(nullptr);
  applyMenuTap(*menu->applyButton());
  EXPECT_EQ(delegate.tags, std::vector<std::uint16_t>{}) << "without a delegate a press goes nowhere";
}

TEST_F(ApplyMenuTest, ShowAndHideSlideTheBarAndCountTheirAnimationsUntilTheyEnd) {
  const int counterBefore = g_ui_animation_counter;
  menu->show();
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1) << "the editing view waits while the bar slides";
  finishSlide();
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  // When shown, the bar sits at the root's foot: 300 - 40 = 260.
  EXPECT_EQ(menu->getView()->frame(), ui::Rect(0, 260, 480, 40)) << "at the root view's foot";

  menu->hide();
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1);
  finishSlide();
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  // When hidden, the bar sits at the root's bottom edge with no height.
  EXPECT_EQ(menu->getView()->frame(), ui::Rect(0, 300, 480, 0)) << "below the root view, flat";

  // A slide replaced by the next one is lowered once, not twice.
  menu->show();
  // hide() replaces the show() slide before it ends. After one finishSlide the counter must be
  // back to its start, so the cut-off slide lowers it just once.
  menu->hide();
  finishSlide();
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

TEST_F(ApplyMenuTest, TheBarsButtonsOutliveTheMenuWithoutCallingIt) {
  ui::Button* apply = menu->applyButton();
  // The bar stays in root's subviews after the menu is destroyed, so apply still points at a live
  // button. The tap must not reach the delegate through the destroyed menu.
  menu.reset();
  applyMenuTap(*apply);
  EXPECT_EQ(delegate.tags, std::vector<std::uint16_t>{}) << "the gone menu's action was taken off";
}

TEST_F(ApplyMenuTest, TheShownBarLooksAsAPersonApproved) {
  root.setBackgroundColor(ui::Color::rgb(110, 130, 145));
  // With the root 120 high, the shown bar sits at y 80 over the grey-blue background.
  root.setFrame({0, 0, 480, 120});
  menu->setTitle("Brightness");
  menu->show();
  finishSlide();
  const ui::ImagePtr image = ui::imageWithView(root);
  ASSERT_TRUE(image);
  // The picture is written to the output folder before the comparison, so a failing match can be
  // inspected.
  image->picture()->writePNG(outputPath("apply_menu_shown.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*image->picture(), "apply_menu_shown"));
}

}  // namespace
