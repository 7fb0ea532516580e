// The root menu's slot for the phone's older Save/Share panel: the slide in and out, and where each
// of the panel's destinations ends among the editing screen's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/Sources/Export/ExportViewController.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/Sources/UserInterface/ExportDestinations.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/Retouch/Sources/Export/ExportViewControllerTestApi.h"
#include "tests/support/RecordingExportDestinations.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

// The members are built in the order written and destroyed in reverse, so the phone profile is in
// place before anything reads it, and the root menu goes first, before the view and the editing
// screen it was given.
class EditingRootMenuOlderExport : public testing::Test {
 protected:
  void SetUp() override {
    // The root menu is registered globally only after it has been set up on its view, and TearDown
    // clears the registration so that no global pointer outlives the fixture's member.
    rootMenu.initRootMenuWithView(rootView, editingScreen);
    RootMenu::setRootMenu(&rootMenu);
  }
  void TearDown() override { RootMenu::setRootMenu(nullptr); }

  // A panel as tall as the screen below the top bar, put in the slot.
  ExportViewController& putPanelInSlot() {
    const double top = EditingRootMenu::topBarHeight();
    // Only the size counts here: the test below finds the panel at x = 568 once it is in the slot,
    // just past the right edge and hidden.
    rootMenu.setExportViewController(std::make_unique<ExportViewController>(
        ui::Rect{0, 0, KPanelWidth, KRootHeight - top}, "ExportView", rootMenu, rootMenu));
    ExportViewController* panel = rootMenu.getExportViewController();
    // This is EXPECT rather than ASSERT because gtest's ASSERT returns from a function that has to
    // return a reference.
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  static void press(ui::Control& control) { control.sendActionsForControlEvents(ui::kControlEventTouchUpInside); }

  // This is the phone profile's 320x568 screen turned to landscape, with a 320-wide panel.
  static constexpr double KRootWidth = 568, KRootHeight = 320, KPanelWidth = 320;
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2)};
  testsupport::VirtualMainRunLoop mainLoop;
  testsupport::EditingScreenWithRecordingDestinations editingScreen;
  ui::View rootView{ui::Rect(0, 0, KRootWidth, KRootHeight)};
  EditingRootMenu rootMenu;
};

TEST_F(EditingRootMenuOlderExport, ThePanelSlidesInUnderTheTopBarAndOutAgainAndIsThenDropped) {
  ExportViewController& panel = putPanelInSlot();
  const double top = EditingRootMenu::topBarHeight();
  EXPECT_EQ(panel.frame().origin, ui::Point(KRootWidth, top));
  EXPECT_TRUE(panel.isHidden());

  rootMenu.showExportView();
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(panel.isHidden());
  EXPECT_EQ(rootView.subviews().back().get(), &panel);
  // Slid in, the panel's left edge is 568 - 320 = 248, right-aligned and still under the top bar.
  EXPECT_EQ(panel.frame().origin, ui::Point(KRootWidth - KPanelWidth, top));
  // The dimming overlay right under the panel, below the top bar.
  ui::View& overlay = *rootView.subviews()[rootView.subviews().size() - 2];
  EXPECT_EQ(overlay.frame(), ui::Rect(0, top, KRootWidth, KRootHeight - top));
  EXPECT_FALSE(overlay.isHidden());
  EXPECT_EQ(overlay.alpha(), 1);
  // Lets the slide-in finish before the hide, so the hide starts from the resting position.
  mainLoop.advanceByFrames(0.35);

  // Taken before the hide, since the panel reference dangles once the slot drops it.
  const std::weak_ptr<const void> lifetime = panel.lifetime();
  rootMenu.hideExportView();
  EXPECT_EQ(panel.frame().origin, ui::Point(KRootWidth, top));
  EXPECT_EQ(overlay.alpha(), 0);
  mainLoop.advanceByFrames(0.4);
  // The panel is freed only after the slide-out has run, not when the hide is called.
  EXPECT_TRUE(lifetime.expired());
  EXPECT_EQ(rootMenu.getExportViewController(), nullptr);
  EXPECT_TRUE(overlay.isHidden());
}

// A tap on the overlay beside the panel closes it and tells the panel, which announces it.
TEST_F(EditingRootMenuOlderExport, ATapOnTheOverlayClosesThePanel) {
  ExportViewController& panel = putPanelInSlot();
  rootMenu.showExportView();
  mainLoop.advanceByFrames(0.35);
  const std::weak_ptr<const void> lifetime = panel.lifetime();
  ui::TouchDispatcher touches(rootView);
  // (50, 200) lies left of the panel's edge at 248 and below the top bar, so the touch lands on
  // the overlay.
  touches.touchBegan(0, {50, 200}, mainLoop.clock.now());
  touches.touchEnded(0, {50, 200}, mainLoop.clock.now() + 0.05);
  // Runs the work the tap queued on the main loop without moving time.
  mainLoop.advance(0);
  EXPECT_FALSE(panel.isVisible());
  mainLoop.advanceByFrames(0.4);
  EXPECT_TRUE(lifetime.expired());
  EXPECT_EQ(rootMenu.getExportViewController(), nullptr);
}

// Home takes a panel that lies on screen away with the editing screen; one waiting in the slot stays.
TEST_F(EditingRootMenuOlderExport, HomeClosesThePanelWhenItLiesOnScreen) {
  // Each round puts a fresh panel in the slot; the first round's panel is gone before the second
  // begins.
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "waiting in the slot");
    ExportViewController& panel = putPanelInSlot();
    if (shown) {
      rootMenu.showExportView();
      mainLoop.advanceByFrames(0.35);
    }
    const std::weak_ptr<const void> lifetime = panel.lifetime();
    // The handler receives only a view carrying the Home tag, not a real toolbar button.
    ui::View home;
    home.setTag(TopToolBarView::kHomeTag);
    rootMenu.onTopMainToolbarBtnPressed(home);
    mainLoop.advanceByFrames(0.4);
    // The panel is freed exactly when it had been shown.
    EXPECT_EQ(lifetime.expired(), shown);
    EXPECT_EQ(rootMenu.getExportViewController() == nullptr, shown);
  }
}

TEST_F(EditingRootMenuOlderExport, EachButtonReachesTheEditingScreensDestinationOfItsKind) {
  // Pairs each panel tag with the single call the recording destinations should log for it.
  const std::vector<std::pair<int, std::string>> expected = {
      {ExportViewController::KGalleryTag, "saveToLibrary"},
      {ExportViewController::KEmailTag, "sendEmail"},
      {ExportViewController::KFacebookTag, "postToSocialNetwork 2"},
      {ExportViewController::KTwitterTag, "postToSocialNetwork 3"},
      {ExportViewController::KTumblrTag, "postToSocialNetwork 8"},
      {ExportViewController::KInstagramTag, "postToSocialNetwork 5"},
      {ExportViewController::KClipboardTag, "postToSocialNetwork 6"},
      {ExportViewController::KOpenInTag, "postToSocialNetwork 7"},
  };
  for (const auto& [tag, destination] : expected) {
    SCOPED_TRACE(destination);
    // A fresh panel each round, because the Gallery round drops its panel.
    ExportViewController& panel = putPanelInSlot();
    rootMenu.showExportView();
    mainLoop.advanceByFrames(0.35);
    // Cleared after the show, so the comparison sees only what the press records.
    editingScreen.destinations.calls.clear();
    ui::Button* button = ExportViewControllerTestApi(panel).destination(tag);
    ASSERT_NE(button, nullptr);
    press(*button);
    // Exactly one call, and of the expected kind.
    EXPECT_EQ(editingScreen.destinations.calls, std::vector<std::string>{destination});
    mainLoop.advanceByFrames(0.4);
    // Only Gallery closes the panel.
    EXPECT_EQ(rootMenu.getExportViewController() == nullptr, tag == ExportViewController::KGalleryTag);
  }
}

}  // namespace
