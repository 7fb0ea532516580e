// The real program's window on a person's desktop, whose window manager gives the focus to the window clicked: the click on a button of the editing screen while another program has the focus both focuses the window and presses the button.
#include <gtest/gtest.h>

#include "tests/support/DesktopOnDisplay.h"
#include "tests/support/TemporaryFolder.h"

namespace focus_click_end_to_end_test {
namespace {

TEST(FocusClickEndToEnd, TheClickThatFocusesTheWindowPressesTheButtonUnderIt) {
  if (!testsupport::DesktopOnDisplay::installed()) GTEST_SKIP() << "Xvfb, openbox, xdotool and xmessage are needed";
  testsupport::TemporaryFolder folder;
  testsupport::expectTheFirstClickActs(folder.path(), MENDORA_PROGRAM, {}, "tablet 1024x768@1");
}

}  // namespace
}  // namespace focus_click_end_to_end_test
