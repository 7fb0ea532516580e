// sendalix-host's window on a person's desktop, whose window manager gives the focus to the window clicked: the click on a button of the window while another program has the focus both focuses the window and presses the button.
#include <gtest/gtest.h>

#include "tests/support/DesktopOnDisplay.h"
#include "tests/support/TemporaryFolder.h"

namespace sendalix_host_focus_click_test {
namespace {

TEST(SendalixHostFocusClick, TheClickThatFocusesTheWindowPressesTheButtonUnderIt) {
  if (!testsupport::DesktopOnDisplay::installed()) GTEST_SKIP() << "Xvfb, openbox, xdotool and xmessage are needed";
  testsupport::TemporaryFolder folder;
  testsupport::expectTheFirstClickActs(folder.path(), SENDALIX_HOST_PROGRAM,
                                       {folder.file("edited.jpg"), folder.file("edited.plist")}, "tablet 640x480@1");
}

}  // namespace
}  // namespace sendalix_host_focus_click_test
