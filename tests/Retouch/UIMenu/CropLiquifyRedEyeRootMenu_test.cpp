// The root menu's side of a phone panel's new size, which the crop, liquify and red-eye phone
// panels give: the work panel shown stands on the parent view's bottom edge with that size.
#include <gtest/gtest.h>

#include "RemovalToolTestFixture.h"

namespace removal_tool_test {
namespace {

class SmallToolWorkPanelSize : public RemovalToolEngineTest {};

TEST_F(SmallToolWorkPanelSize, TheShownWorkPanelTakesTheSizeOnTheParentsBottomEdge) {
  rootMenu.updateWorkPanelSize({300, 74}, true);
  EXPECT_EQ(rootMenu.getWorkPanel(), nullptr) << "without a work panel nothing changes";

  choose(0);
  ui::View* panel = rootMenu.getWorkPanel();
  ASSERT_NE(panel, nullptr);
  const double parentHeight = rootMenu.getParentViewFrame().size.height;
  for (const bool portrait : {false, true}) {
    rootMenu.updateWorkPanelSize({300, 74}, portrait);
    EXPECT_EQ(panel->frame(), ui::Rect(0, parentHeight - 74, 300, 74)) << "whatever the orientation flag";
  }
}

}  // namespace
}  // namespace removal_tool_test
