// mendora in a window on an X display, grown or maximised while a removal runs: the removal is done and kept, shown at the new size, and the program ends on its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/RemovalWhileResized.h"

namespace removal_resize_end_to_end_test {
namespace {

using testsupport::DrivenProcess;

class RemovalResizeEndToEnd : public testsupport::RemovalWhileResized {};

TEST_P(RemovalResizeEndToEnd, TheWindowResizedWhileTheRemovalRunsShowsItsResultAtTheNewSize) {
  auto child = std::make_unique<DrivenProcess>(MENDORA_PROGRAM, std::vector<std::string>{photo}, programEnvironment());
  ASSERT_TRUE(child->started());
  ASSERT_NO_FATAL_FAILURE(removeWhileResizing(*child, "mendora"));
  ASSERT_TRUE(child->send("quit"));
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
}

INSTANTIATE_TEST_SUITE_P(Case, RemovalResizeEndToEnd, testing::ValuesIn(testsupport::removalResizeCases()),
                         testsupport::removalResizeCaseName);

}  // namespace
}  // namespace removal_resize_end_to_end_test
