// The real program's window on a person's desktop, whose window manager gives the focus to the window clicked: the click on a button of the editing screen while another program has the focus both focuses the window and presses the button.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/DesktopOnDisplay.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"

namespace focus_click_end_to_end_test {
namespace {

using testsupport::DrivenProcess;

TEST(FocusClickEndToEnd, TheClickThatFocusesTheWindowPressesTheButtonUnderIt) {
  if (!testsupport::DesktopOnDisplay::installed()) GTEST_SKIP() << "Xvfb, openbox, xprop, xdotool and xmessage are needed";
  testsupport::TemporaryFolder folder;
  testsupport::DesktopOnDisplay desktop;
  ASSERT_TRUE(desktop.start(folder.path() / "desktop")) << "no display with a window manager";
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  DrivenProcess child(MENDORA_PROGRAM, {photo},
                      testsupport::xDisplayProgramEnvironment(folder.path(), desktop.display(), "tablet 1024x768@1"));
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle") && child.perform("wait-still")) << child.transcript();
  // Lasso is the removal tool's own row: its menu shows.
  EXPECT_TRUE(desktop.clickFromAnotherProgram(child, "Object Removal", "Lasso"));
}

}  // namespace
}  // namespace focus_click_end_to_end_test
