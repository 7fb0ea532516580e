// The root menu giving the shown work panel the size a tool panel asks for after a rotation.
#include <gtest/gtest.h>

#include "EditingRootMenuTest.h"
#include "platform/ui/View.h"

namespace editing_root_menu_test {
namespace {

TEST_F(EditingRootMenuTest, AWorkPanelSizeMovesTheShownPanelToTheParentsBottom) {
  rootMenu.updateWorkPanelSize({300, 74}, true);
  EXPECT_EQ(rootMenu.getWorkPanel(), nullptr) << "without a work panel nothing is sized";

  choose(EditingRootMenu::KToolRemoval, 0);
  ui::View* workPanel = rootMenu.getWorkPanel();
  ASSERT_NE(workPanel, nullptr);
  const double parentHeight = rootMenu.getParentViewFrame().size.height;
  for (bool portrait : {true, false}) {
    SCOPED_TRACE(portrait);
    rootMenu.updateWorkPanelSize({300, 74}, portrait);
    EXPECT_EQ(workPanel->frame(), (ui::Rect{0, parentHeight - 74, 300, 74})) << "the orientation is not used";
  }
}

}  // namespace
}  // namespace editing_root_menu_test
