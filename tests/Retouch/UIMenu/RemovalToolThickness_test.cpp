// The tablet panel's small line-thickness panel, which no control of the row opens: its rows set
// the engine's line thickness, and it goes with its panel.
#include <gtest/gtest.h>

#include "OpenGL/Tools/RetouchToolCodes.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenuiPad.h"
#include "RemovalToolTestFixture.h"

namespace removal_tool_test {
namespace {

// Runs on the real root menu; the tablet device is the default profile.
class RemovalToolThickness : public RemovalToolEngineTest {
 protected:
  // Null when the work panel is not the tablet kind. It calls menu() first, so a removal mode must
  // already be chosen.
  CustomRemovalWorkMenuiPad* panel() { return dynamic_cast<CustomRemovalWorkMenuiPad*>(menu()->workPanel()); }

  // Calls the panel's handler directly, with the settings button as the sender. settle lets the
  // panel's slide finish before the container is read, which is null if none opened.
  ui::View* openThicknessPanel() {
    panel()->onThicknessBtnPressed(*button(RemovalToolMenu::KTagSettings));
    settle();
    return panel()->thicknessContainer();
  }
};

// In lines mode the container lies in the root parent view, lined up with the settings button in
// parent coordinates, with its rows slid to y 0. The thin row starts active. Tapping thick sets
// the engine's thickness to 8 and closes the panel. On reopening, thick is the active row.
TEST_F(RemovalToolThickness, ARowSetsTheLineThicknessAndClosesThePanel) {
  choose(RemovalToolMenu::KModeLines);
  ASSERT_NE(panel(), nullptr);
  ui::View* container = openThicknessPanel();
  ASSERT_NE(container, nullptr);
  ui::View* parent = rootMenu.getParentView();
  EXPECT_EQ(container->superview(), parent);
  EXPECT_EQ(container->tag(), CustomRemovalWorkMenuiPad::KThicknessContainerTag);
  CustomTitleIconButton* settings = button(RemovalToolMenu::KTagSettings);
  const ui::Point settingsInParent = parent->convertPointFrom(settings->frame().origin, settings->superview());
  EXPECT_EQ(container->frame().origin.x, settingsInParent.x);
  EXPECT_EQ(container->frame().size.height, CustomRemovalWorkMenuiPad::KThicknessPanelHeight);
  ui::View* rows = container->subviews().front().get();
  EXPECT_EQ(rows->frame().origin.y, 0) << "slid up into the container";
  auto* thin = dynamic_cast<CustomButton*>(rows->viewWithTag(RemovalToolMenu::KTitleTagThin));
  auto* thick = dynamic_cast<CustomButton*>(rows->viewWithTag(RemovalToolMenu::KTitleTagThick));
  ASSERT_NE(thin, nullptr);
  ASSERT_NE(thick, nullptr);
  EXPECT_EQ(thin->getCurrentState(), CustomButton::kStateActive);

  tap(*thick);
  EXPECT_EQ(query(retouch_codes::KActionGetWireThickness), 8);
  // The panel closes over a frame, so it is checked only after settling.
  settle();
  EXPECT_EQ(panel()->thicknessContainer(), nullptr);
  EXPECT_EQ(parent->viewWithTag(CustomRemovalWorkMenuiPad::KThicknessContainerTag), nullptr);

  container = openThicknessPanel();
  ASSERT_NE(container, nullptr);
  rows = container->subviews().front().get();
  const auto* chosen = dynamic_cast<CustomButton*>(rows->viewWithTag(RemovalToolMenu::KTitleTagThick));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->getCurrentState(), CustomButton::kStateActive) << "the chosen row is the active one next time";
}

// Switching to the clone stamp removes the open container from the parent view as well.
TEST_F(RemovalToolThickness, TheOpenPanelGoesWithItsWorkPanel) {
  choose(RemovalToolMenu::KModeLines);
  ASSERT_NE(openThicknessPanel(), nullptr);
  rootMenu.mainMenuBtnPressedWithType(EditingRootMenu::KToolCloneStamp, 0, false, ui::Rect());
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(rootMenu.getParentView()->viewWithTag(CustomRemovalWorkMenuiPad::KThicknessContainerTag), nullptr);
}

}  // namespace
}  // namespace removal_tool_test
