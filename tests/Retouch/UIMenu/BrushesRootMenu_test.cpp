// The brushes menu under the program's root menu: the brushes tool chosen, its bridge registering
// the menu, the root menu showing its work panel, and the phone panel sizing itself there.
#include <gtest/gtest.h>

#include "Retouch/Sources/EditingScreen/RetouchViewController.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "tests/Retouch/UIMenu/BrushesToolTestFixture.h"

namespace brushes_test {
namespace {

class BrushesRootMenuTest : public BrushesToolScreenTest {
 protected:
  BrushesRootMenuTest() : BrushesToolScreenTest(removal_tool_test::kRemovalPhone2) {}
  void SetUp() override {
    BrushesToolScreenTest::SetUp();
    rootMenu.initRootMenuWithView(screen->view(), *screen);
    RootMenu::setRootMenu(&rootMenu);
  }
  void TearDown() override {
    // The menu goes, and the tools with the editor, while this root menu is installed.
    bridge.reset();
    closeScreen();
    BrushesToolScreenTest::TearDown();
  }

  EditingRootMenu rootMenu;
};

TEST_F(BrushesRootMenuTest, TheChosenBrushesToolShowsItsPanelWhichTakesItsOwnSize) {
  rootMenu.mainMenuBtnPressedWithType(EditingRootMenu::KToolBrushes, BrushesToolMenu::KBrushSmooth, false, {});
  ASSERT_TRUE(pumpUntilIdle());
  tool = brushesTools->lastMade;
  ASSERT_NE(tool, nullptr) << "the engine switched to menu 15";
  bridge.reset(getMenuFactory()->create(KMenuBrushes));
  bridge->setToolMenuInterface(tool);
  bridge->createMenu();
  ASSERT_TRUE(pumpUntilIdle());
  auto* brushes = dynamic_cast<BrushesToolMenu*>(rootMenu.getToolMenu());
  ASSERT_NE(brushes, nullptr);
  EXPECT_EQ(brushes->paramId(), BrushesToolMenu::KBrushSmooth) << "the panel is made for the chosen type";
  ui::View* workView = rootMenu.getWorkPanel();
  ASSERT_NE(workView, nullptr);
  EXPECT_FLOAT_EQ(tool->parameters[0], 50) << "the radius unscaled on a screen of scale 2";

  const ui::Size parent = rootMenu.getParentView()->frame().size;
  ASSERT_LT(parent.width, parent.height);
  brushes->fitScreenWithSize(parent);
  EXPECT_EQ(workView->frame(), (ui::Rect{0, parent.height - 164, parent.width, 164}));
}

}  // namespace
}  // namespace brushes_test
