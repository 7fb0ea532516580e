// The top toolbar's buttons and frames in both builds, across sizes and orientations, and the
// tablet layout's half switches.
#include "Retouch/Sources/Controls/TopToolBarView.h"

#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "TopToolBarRecorders.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/Image.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Each test gets a virtual main run loop, an event log and a phone profile of 320 by 568 at scale
// 2. The profile member lives as long as the fixture, so every toolbar built in a test is made
// under it.
class TopToolBarLayout : public ::testing::Test {
 protected:
  // Stops the test at once when the bundle's images cannot be loaded, so the button image checks
  // do not fail in every test for that one reason.
  void SetUp() override { ASSERT_TRUE(ui::Image::imageNamed("home_quick_normal")) << "the bundle's images (MENDORA_BUNDLE_DIR)"; }
  // The build variant is global, so a test that switches to the extension must not leave it
  // switched for the next one.
  void TearDown() override { setBuildVariant(BuildVariant::Application); }

  // The x of each button, in subview order, and their common width.
  static std::vector<double> buttonXs(const TopToolBarView& toolbar) {
    std::vector<double> xs;
    for (const auto& subview : toolbar.subviews()) xs.push_back(subview->frame().origin.x);
    return xs;
  }
  static std::vector<double> buttonWidths(const TopToolBarView& toolbar) {
    std::vector<double> widths;
    for (const auto& subview : toolbar.subviews()) widths.push_back(subview->frame().size.width);
    return widths;
  }

  testsupport::VirtualMainRunLoop runLoop;
  TopToolBarEventLog log;
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2)};
};

TEST_F(TopToolBarLayout, TheApplicationsBarPutsHomeLeftAndTheOthersRight) {
  // The bar and the parent are both 320 wide, so each of the five buttons is 64 points and button
  // i sits at 64 × i.
  TopToolBarView toolbar({0, 0, 320, 44}, TopToolBarView::kPhoneToolbarType, {0, 0, 320, 568});
  const std::vector<int> tags{4000, 4005, 4006, 4001, 4003};
  ASSERT_EQ(toolbar.subviews().size(), tags.size());
  EXPECT_EQ(toolbar.buttonsCount(), 5);
  for (size_t i = 0; i < tags.size(); ++i) {
    auto* button = dynamic_cast<CustomButton*>(toolbar.subviews()[i].get());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->tag(), tags[i]);
    EXPECT_EQ(button->frame(), (ui::Rect{64.0 * i, 0, 64, 44})) << tags[i];
    // Only Undo and Redo start disabled.
    EXPECT_EQ(button->isEnabled(), tags[i] != TopToolBarView::kUndoTag && tags[i] != TopToolBarView::kRedoTag) << tags[i];
    EXPECT_EQ(button->titleLabel().font().fontName(), "Roboto-Light");
    EXPECT_TRUE(button->imageForState(ui::kControlStateHighlighted));
    EXPECT_NE(button->imageForState(ui::kControlStateHighlighted), button->imageForState(ui::kControlStateNormal));
  }
  // A flexible right margin keeps Home pinned to the left edge when the bar grows.
  EXPECT_EQ(toolbar.subviews()[0]->autoresizingMask(), ui::kAutoresizingFlexibleRightMargin);
  EXPECT_EQ(toolbar.subviews()[1]->gestureRecognizers().size(), 1u) << "the long press on Undo";

  // A wider bar keeps Home at the left edge and the others at the right one.
  TopToolBarView wide({0, 0, 568, 44}, TopToolBarView::kPhoneToolbarType, {0, 0, 320, 568});
  // The four right-hand buttons keep width 64 and pack against the right edge: 568 − 4 × 64 = 312,
  // then steps of 64.
  EXPECT_EQ(buttonXs(wide), (std::vector<double>{0, 312, 376, 440, 504}));

  // Fitting to a size spreads all five buttons evenly instead, Home included: 600 / 5 = 120 each,
  // starting at 0.
  toolbar.updateToolBarToFitSize({600, 44});
  EXPECT_EQ(buttonXs(toolbar), (std::vector<double>{0, 120, 240, 360, 480}));
  EXPECT_EQ(buttonWidths(toolbar), (std::vector<double>(5, 120)));
}

TEST_F(TopToolBarLayout, TheExtensionsBarCentresUndoRedoAndOriginal) {
  setBuildVariant(BuildVariant::Extension);
  // Both widths keep three buttons of 125. At 375 they fill the bar; at 667 they are centred with
  // (667 − 3 × 125) / 2 = 146 on each side.
  for (const auto& [width, xs] : {std::pair{375.0, std::vector<double>{0, 125, 250}}, std::pair{667.0, std::vector<double>{146, 271, 396}}}) {
    TopToolBarView toolbar({0, 0, width, 44}, TopToolBarView::kPhoneToolbarType, {0, 0, 375, 667});
    EXPECT_EQ(buttonXs(toolbar), xs) << width;
    EXPECT_EQ(buttonWidths(toolbar), (std::vector<double>(3, 125)));
    EXPECT_EQ(toolbar.subviews()[0]->tag(), TopToolBarView::kUndoTag);
    EXPECT_EQ(toolbar.subviews()[2]->tag(), TopToolBarView::kOriginalTag);
    EXPECT_TRUE(toolbar.subviews()[0]->gestureRecognizers().empty());
    // The extension's bar has no Export button, so the getter gives null.
    EXPECT_EQ(toolbar.getExportBtnView(), nullptr);
  }
}

TEST_F(TopToolBarLayout, OrientationLaysTheBarOutByTheParentOnPhonesAndWithGapsOnTablets) {
  // The phone's button width comes from this root menu's 414-wide parent view, not from the 320 by
  // 568 rect passed to the toolbar, so the root menu is installed first.
  TopToolBarRecordingRootMenu rootMenu(log, {0, 0, 414, 736});
  TopToolBarView phoneBar({0, 0, 414, 44}, TopToolBarView::kPhoneToolbarType, {0, 0, 320, 568});
  for (const ui::InterfaceOrientation orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    phoneBar.updateButtonsPositioningForOrientation(orientation);
    // The sides are single-precision numbers.
    EXPECT_NEAR(phoneBar.subviews()[0]->frame().size.width, 414.0 / 5, 1e-4) << "the parent's shorter side";
    // The fifth button starts at 4 × 82.8 = 331.2, the same in both orientations.
    EXPECT_NEAR(phoneBar.subviews()[4]->frame().origin.x, 4 * 414.0 / 5, 1e-4);
  }

  TopToolBarView tabletBar({0, 0, 768, 44}, TopToolBarView::kTabletToolbarType, {0, 0, 768, 1024});
  const double width = 768.0 / 5;
  // In portrait the tablet bar divides its 768 points into five buttons of 153.6 with no gaps.
  tabletBar.updateButtonsPositioningForOrientation(ui::InterfaceOrientation::Portrait);
  EXPECT_EQ(tabletBar.subviews()[0]->frame().origin.x, 0);
  EXPECT_NEAR(tabletBar.subviews()[4]->frame().origin.x, 4 * width, 1e-4);
  tabletBar.updateButtonsPositioningForOrientation(ui::InterfaceOrientation::LandscapeRight);
  // In landscape the 1024 − 768 = 256 spare points become six equal gaps of about 42.67 around
  // five buttons that keep width 153.6. Button i starts at gap + i × (gap + width), and the last
  // one ends at 1024.
  const double gap = (1024 - 768) / 6.0;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(tabletBar.subviews()[i]->frame().origin.x, gap + i * (gap + width), 1e-4) << i;
    EXPECT_NEAR(tabletBar.subviews()[i]->frame().size.width, width, 1e-4) << i;
  }

  // Other types stay as they were made.
  TopToolBarView other({0, 0, 320, 44}, 5, {0, 0, 320, 568});
  // Type 5 is neither the phone nor the tablet type, so both calls leave the 64-point steps set at
  // construction.
  other.updateButtonsPositioningForOrientation(ui::InterfaceOrientation::LandscapeLeft);
  other.updateToolBarToFitSize({600, 44});
  EXPECT_EQ(buttonXs(other), (std::vector<double>{0, 64, 128, 192, 256}));
}

TEST_F(TopToolBarLayout, UndoRedoEnablingFirstApplyAndTheExportButton) {
  TopToolBarView toolbar({0, 0, 320, 44}, TopToolBarView::kPhoneToolbarType, {0, 0, 320, 568});
  // Looks up a button by tag and casts it to a control so its enabled state can be read or set.
  auto control = [&](int tag) { return dynamic_cast<ui::Control*>(toolbar.viewWithTag(tag)); };
  // Undo and Redo are switched independently: enabling one leaves the other as it was.
  toolbar.setUndoEnabled(true);
  EXPECT_TRUE(control(4005)->isEnabled());
  EXPECT_FALSE(control(4006)->isEnabled());
  toolbar.setRedoEnabled(true);
  toolbar.setUndoEnabled(false);
  EXPECT_FALSE(control(4005)->isEnabled());
  EXPECT_TRUE(control(4006)->isEnabled());

  ASSERT_TRUE(toolbar.getExportBtnView());
  EXPECT_EQ(toolbar.getExportBtnView()->tag(), TopToolBarView::kExportTag);

  // Disabled first, so the check below shows that handleFirstApplyPressed is what enables 4001.
  control(4001)->setEnabled(false);
  toolbar.handleFirstApplyPressed();
  EXPECT_TRUE(control(4001)->isEnabled());

  setBuildVariant(BuildVariant::Extension);
  TopToolBarView extension({0, 0, 375, 44}, TopToolBarView::kPhoneToolbarType, {0, 0, 375, 667});
  dynamic_cast<ui::Control*>(extension.viewWithTag(4001))->setEnabled(false);
  extension.handleFirstApplyPressed();
  EXPECT_FALSE(dynamic_cast<ui::Control*>(extension.viewWithTag(4001))->isEnabled()) << "the extension's does nothing";
}

// Has no expectations. It passes when both information-panel notifications can be posted after the
// toolbar is destroyed without reaching it.
TEST_F(TopToolBarLayout, AToolbarGoneBeforeTheInformationPanelSpeaksIsNotCalled) {
  auto toolbar = std::make_unique<TopToolBarView>(ui::Rect{0, 0, 320, 44}, TopToolBarView::kPhoneToolbarType, ui::Rect{0, 0, 320, 568});
  toolbar.reset();
  platform::NotificationCenter::defaultCenter().post("InfoViewBecomeVisible");
  platform::NotificationCenter::defaultCenter().post("InfoViewBecomeUnvisible");
}

// The tablet profile member is constructed after the base fixture's phone profile and before SetUp
// runs, so the tablet layout is built while it is set.
class TopToolBarTabletLayout : public TopToolBarLayout {
 protected:
  void SetUp() override {
    TopToolBarLayout::SetUp();
    toolbar = TopToolBarView::makeTabletLayout({0, 0, 1024, 44}, {0, 0, 768, 1024});
  }
  void TearDown() override {
    // Zeroes the global animation count so that a switch left running by a failed test cannot
    // carry into the next one.
    g_ui_animation_counter = 0;
    TopToolBarLayout::TearDown();
  }
  // Dereferences without a check, so the tag must exist somewhere in the bar.
  ui::View& tagged(int tag) { return *toolbar->viewWithTag(tag); }

  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 768, 1024, 2)};
  std::unique_ptr<TopToolBarView> toolbar;
};

TEST_F(TopToolBarTabletLayout, TheGroupSitsRightWithTheCompareHalfHidden) {
  // In the starting half, tags 4004 to 4007 are hidden and 4000 shows.
  for (const int tag : {4004, 4005, 4006, 4007}) EXPECT_TRUE(tagged(tag).isHidden()) << tag;
  EXPECT_FALSE(tagged(4000).isHidden());
  // 4001, 4002 and 4003 share one group view that is not the bar itself, so they move and hide
  // together.
  ui::View* group = tagged(4001).superview();
  ASSERT_NE(group, toolbar.get());
  EXPECT_EQ(tagged(4002).superview(), group);
  EXPECT_EQ(tagged(4003).superview(), group);
  // The group's right edge meets the bar's 1024-point right edge.
  EXPECT_EQ(group->frame().origin.x + group->frame().size.width, 1024) << "right-aligned";
  EXPECT_EQ(tagged(4001).frame().origin.x, 0);
  EXPECT_EQ(tagged(4002).frame().origin.x, tagged(4001).frame().size.width);
  // 4002 stays disabled until the first apply, which also leaves 4001 enabled.
  EXPECT_FALSE(dynamic_cast<ui::Control&>(tagged(4002)).isEnabled());
  toolbar->handleFirstApplyPressed();
  EXPECT_TRUE(dynamic_cast<ui::Control&>(tagged(4002)).isEnabled());
  EXPECT_TRUE(dynamic_cast<ui::Control&>(tagged(4001)).isEnabled());
  // Undo and Redo meet at the middle.
  EXPECT_EQ(tagged(4005).frame().origin.x + tagged(4005).frame().size.width, 512);
  EXPECT_EQ(tagged(4006).frame().origin.x, 512);
}

TEST_F(TopToolBarTabletLayout, TheHalfSwitchesCountAsARunningAnimationUntilTheyEnd) {
  // Starting the switch counts one running animation and unhides 4004 to 4007 at once, before it
  // ends.
  toolbar->hideHistoryAndExportBtns();
  EXPECT_EQ(g_ui_animation_counter, 1);
  for (const int tag : {4004, 4005, 4006, 4007}) EXPECT_FALSE(tagged(tag).isHidden()) << tag;
  // Running a little past the switch duration lets it finish. The count drops back to 0, the group
  // is hidden, 4000 has faded to alpha 0 and 4007 is fully opaque.
  runLoop.advanceByFrames(TopToolBarView::kHalfSwitchDuration + 0.05);
  EXPECT_EQ(g_ui_animation_counter, 0);
  EXPECT_TRUE(tagged(4001).superview()->isHidden());
  EXPECT_EQ(tagged(4000).alpha(), 0);
  EXPECT_EQ(tagged(4007).alpha(), 1);

  // The way back unhides the group at its start and hides 4004 to 4007 only at its end.
  toolbar->showHistoryAndExportBtns();
  EXPECT_EQ(g_ui_animation_counter, 1);
  EXPECT_FALSE(tagged(4001).superview()->isHidden());
  runLoop.advanceByFrames(TopToolBarView::kHalfSwitchDuration + 0.05);
  EXPECT_EQ(g_ui_animation_counter, 0);
  for (const int tag : {4004, 4005, 4006, 4007}) EXPECT_TRUE(tagged(tag).isHidden()) << tag;
  EXPECT_EQ(tagged(4000).alpha(), 1);

  // A bar that goes while switching still lowers the count.
  toolbar->hideHistoryAndExportBtns();
  toolbar.reset();
  runLoop.advanceByFrames(TopToolBarView::kHalfSwitchDuration + 0.05);
  EXPECT_EQ(g_ui_animation_counter, 0);

  setBuildVariant(BuildVariant::Extension);
  TopToolBarView extension({0, 0, 375, 44}, TopToolBarView::kPhoneToolbarType, {0, 0, 375, 667});
  extension.hideHistoryAndExportBtns();
  extension.showHistoryAndExportBtns();
  EXPECT_EQ(g_ui_animation_counter, 0) << "the extension's switches do nothing";
}

}  // namespace
