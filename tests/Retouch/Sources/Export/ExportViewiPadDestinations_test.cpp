// The tablet's older Save/Share panel with the program's root menu as its export delegate: each
// destination press reaches the editing screen's destination in the editing screen's own numbering.
#include "Retouch/Sources/Export/ExportViewiPad.h"

#include "ExportViewiPadTestApi.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/Sources/UserInterface/ExportDestinations.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/RecordingExportDestinations.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The root menu stands as the panel's export delegate here, so each press goes through it to the
// recording destinations of the editing screen rather than to a test delegate.
TEST(ExportViewiPadDestinations, EachPressReachesTheEditingScreensDestinationAndClosesThePanel) {
  testsupport::VirtualMainRunLoop runLoop{1.0};
  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2)};
  testsupport::EditingScreenWithRecordingDestinations editingScreen;
  ui::View rootView({0, 0, 1024, 768});
  EditingRootMenu rootMenu;
  rootMenu.initRootMenuWithView(rootView, editingScreen);
  RootMenu::setRootMenu(&rootMenu);
  // Its x of 774 is 1024 - 250, which puts the panel's right edge on the screen's right edge.
  auto* panel = static_cast<ExportViewiPad*>(
      rootView.addSubview(std::make_unique<ExportViewiPad>(ui::Rect{774, 44, 250, 700}, &rootMenu)));
  rootView.layoutIfNeeded();
  ui::TouchDispatcher dispatcher(rootView);

  // Grid order: Gallery, Email, Facebook, Twitter, Tumblr, Instagram, Clipboard, Open in...
  const std::vector<std::string> reached = {"saveToLibrary",         "sendEmail",
                                            "postToSocialNetwork 2", "postToSocialNetwork 3",
                                            "postToSocialNetwork 8", "postToSocialNetwork 5",
                                            "postToSocialNetwork 6", "postToSocialNetwork 7"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(reached[static_cast<size_t>(i)]);
    // Each press closes the panel, so it is shown again before every press.
    panel->showSideMenu();
    rootView.bringSubviewToFront(panel);
    // Cleared each pass so that the expectation sees only this press's call.
    editingScreen.destinations.calls.clear();
    ui::Button& button = ExportViewiPadTestApi(*panel).destinationAt(i);
    // (30, 30) lies inside the 60-point button, and converting with nullptr gives the root view's
    // coordinates, which the dispatcher hit-tests.
    const ui::Point at = button.convertPoint({30, 30}, nullptr);
    dispatcher.touchBegan(0, at, runLoop.clock.now());
    runLoop.advance(0.05);
    dispatcher.touchEnded(0, at, runLoop.clock.now());
    // Clipboard and Open in... arrive as postToSocialNetwork 6 and 7 here, their grid tags, where
    // a direct delegate gets saveToClipboard and openInOtherApps.
    EXPECT_EQ(editingScreen.destinations.calls, std::vector<std::string>{reached[static_cast<size_t>(i)]});
    EXPECT_FALSE(panel->isVisible());
  }
  // Clears the global before rootMenu goes out of scope.
  RootMenu::setRootMenu(nullptr);
}

}  // namespace
