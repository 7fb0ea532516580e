// The start screen's tutorials button in the real program: it opens the list of tutorials, whose
// Done button closes it again.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"

namespace tutorials_end_to_end_test {
namespace {

using testsupport::DrivenProcess;

TEST(TutorialsEndToEnd, TheTutorialsButtonOpensTheListAndDoneClosesIt) {
  testsupport::TemporaryFolder folder;
  DrivenProcess child(MENDORA_PROGRAM, {}, testsupport::offscreenProgramEnvironment(folder.path()));
  ASSERT_TRUE(child.started());
  // The first start shows the welcome first.
  ASSERT_TRUE(child.perform("click-text get started") && child.perform("wait-still")) << child.transcript();
  ASSERT_TRUE(child.perform("click-text Tutorials")) << child.transcript();
  ASSERT_TRUE(child.perform("wait-text removing unwanted objects") && child.perform("wait-text Tutorial 1"))
      << child.transcript();
  ASSERT_TRUE(child.perform("wait-text removing lines") && child.perform("wait-still")) << child.transcript();
  EXPECT_TRUE(testsupport::screenshot(child, testsupport::screenshotPath(folder.path(), "tutorials_list.png")));

  ASSERT_TRUE(child.perform("click-text done")) << child.transcript();
  EXPECT_TRUE(child.perform("wait-text-gone removing unwanted objects")) << "the list closed:\n" << child.transcript();
  EXPECT_TRUE(child.perform("wait-text Tutorials")) << "the start screen again:\n" << child.transcript();
}

// On the tablet the list is a sheet taller than the window shows: the wheel over it brings the last
// tutorial into view, and Escape closes the sheet.
TEST(TutorialsEndToEnd, TheWheelScrollsTheListAndEscapeClosesIt) {
  testsupport::TemporaryFolder folder;
  DrivenProcess child(MENDORA_PROGRAM, {}, testsupport::offscreenProgramEnvironment(folder.path()));
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.perform("click-text get started") && child.perform("wait-still")) << child.transcript();
  ASSERT_TRUE(child.perform("click-text Tutorials") && child.perform("wait-text removing unwanted objects"))
      << child.transcript();
  ASSERT_TRUE(child.perform("wheel 320 300 -12")) << child.transcript();
  ASSERT_TRUE(child.perform("wait-text using clone stamp")) << "the last row scrolled into view:\n" << child.transcript();
  ASSERT_TRUE(child.perform("wait-still")) << child.transcript();
  EXPECT_TRUE(testsupport::screenshot(child, testsupport::screenshotPath(folder.path(), "tutorials_list_wheeled.png")));

  ASSERT_TRUE(child.perform("key escape") && child.perform("wait-text-gone using clone stamp")) << child.transcript();
  ASSERT_TRUE(child.perform("wait-text Tutorials")) << "the start screen again:\n" << child.transcript();
}

}  // namespace
}  // namespace tutorials_end_to_end_test
