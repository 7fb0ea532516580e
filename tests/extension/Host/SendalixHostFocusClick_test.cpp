// sendalix-host's window on a person's desktop, whose window manager gives the focus to the window clicked: the click on a button of the window while another program has the focus both focuses the window and presses the button.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DesktopOnDisplay.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"

namespace sendalix_host_focus_click_test {
namespace {

using testsupport::DrivenProcess;

TEST(SendalixHostFocusClick, TheClickThatFocusesTheWindowPressesTheButtonUnderIt) {
  if (!testsupport::DesktopOnDisplay::installed()) GTEST_SKIP() << "Xvfb, openbox, xprop, xdotool and xmessage are needed";
  testsupport::TemporaryFolder folder;
  testsupport::DesktopOnDisplay desktop;
  ASSERT_TRUE(desktop.start(folder.path() / "desktop")) << "no display with a window manager";
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  DrivenProcess child(SENDALIX_HOST_PROGRAM, {photo, folder.file("edited.jpg"), folder.file("edited.plist")},
                      testsupport::xDisplayProgramEnvironment(folder.path(), desktop.display(), "tablet 640x480@1"));
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle") && child.perform("wait-still")) << child.transcript();
  // Lasso is the removal tool's own row: its menu shows.
  EXPECT_TRUE(desktop.clickFromAnotherProgram(child, "Object Removal", "Lasso"));
}

}  // namespace
}  // namespace sendalix_host_focus_click_test
