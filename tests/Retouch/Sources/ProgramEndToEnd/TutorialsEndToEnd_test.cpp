// The start screen's tutorials button in the real program: it opens the list of tutorials, whose
// Done button closes it again.
#include <gtest/gtest.h>

#include <chrono>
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
  ASSERT_TRUE(child.perform("click-text get started") && child.perform("wait-frames 40")) << child.transcript();
  ASSERT_TRUE(child.perform("click-text Tutorials")) << child.transcript();
  ASSERT_TRUE(child.perform("wait-text removing unwanted objects") && child.perform("wait-text Tutorial 1"))
      << child.transcript();
  ASSERT_TRUE(child.perform("wait-text removing lines") && child.perform("wait-frames 40")) << child.transcript();
  EXPECT_TRUE(testsupport::screenshot(child, testsupport::screenshotPath(folder.path(), "tutorials_list.png")));

  ASSERT_TRUE(child.perform("click-text done") && child.perform("wait-frames 60")) << child.transcript();
  // Last: the child keeps waiting for the text after this wait gives up.
  EXPECT_FALSE(child.perform("wait-text removing unwanted objects", std::chrono::seconds(2))) << "the list closed";
}

}  // namespace
}  // namespace tutorials_end_to_end_test
