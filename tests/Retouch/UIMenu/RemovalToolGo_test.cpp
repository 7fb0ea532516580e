// Go over the real root menu, editing screen and engine: shown when a stroke leaves a marking,
// placed above the bottom menu, hidden while a stroke or the brush settings need the room, the
// removal it starts, and its end with its panel.
#include <gtest/gtest.h>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenuiPad.h"
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenuiPhone.h"
#include "RemovalToolTestFixture.h"
#include "platform/NotificationCenter.h"

namespace removal_tool_test {
namespace {

using retouch_codes::KActionHasWork;

class RemovalToolGoOnDevice : public RemovalToolEngineTest, public testing::WithParamInterface<RemovalToolDevice> {
 protected:
  RemovalToolGoOnDevice() : RemovalToolEngineTest(GetParam()) {}

  static double goMargin() {
    return GetParam().idiom == platform::UserInterfaceIdiom::Pad ? CustomRemovalWorkMenuiPad::KGoMargin
                                                                 : CustomRemovalWorkMenuiPhone::KGoMargin;
  }

  // Objects chosen on a photo with its object marked by one stroke.
  void markObject() {
    openPhotoWithObject();
    choose(RemovalToolMenu::KModeObjects);
    ASSERT_NE(menu(), nullptr);
    strokeOverObject();
    settle();
    ASSERT_EQ(query(KActionHasWork), 1) << "the stroke marked the object";
  }
};

TEST_P(RemovalToolGoOnDevice, AMarkingStrokeShowsGoAboveTheBottomMenuAndEnablesTheEraser) {
  markObject();
  CustomButton* go = goButton();
  ASSERT_NE(go, nullptr);
  EXPECT_FALSE(go->isHidden());
  EXPECT_EQ(go->superview(), rootMenu.getParentView());
  EXPECT_EQ(go->tag(), CustomWorkMenu::KGoButtonTag);
  const ui::Rect frame = go->frame();
  const ui::Rect parent = rootMenu.getParentViewFrame();
  EXPECT_DOUBLE_EQ(frame.origin.x + frame.size.width, parent.size.width - goMargin());
  EXPECT_DOUBLE_EQ(frame.origin.y + frame.size.height, rootMenu.getBottomMenuFrame().origin.y - goMargin());
  settle();
  EXPECT_EQ(go->alpha(), 1) << "faded in";
  EXPECT_TRUE(button(RemovalToolMenu::KTagEraser)->isEnabled());
}

TEST_P(RemovalToolGoOnDevice, GoMakesRoomForAStrokeAndTheBrushSettingsAndComesBackAfter) {
  markObject();
  ASSERT_NE(goButton(), nullptr);
  menu()->handleStartDrawAction();
  EXPECT_EQ(goButton(), nullptr);
  EXPECT_EQ(rootMenu.getParentView()->viewWithTag(CustomWorkMenu::KGoButtonTag), nullptr);
  EXPECT_FALSE(rootMenu.getWorkPanel()->isUserInteractionEnabled()) << "the row ignores touches while a finger draws";
  menu()->handleFinishDrawAction();
  EXPECT_NE(goButton(), nullptr);
  EXPECT_TRUE(rootMenu.getWorkPanel()->isUserInteractionEnabled());

  menu()->onBrushSetingsPanelAppear();
  EXPECT_EQ(goButton(), nullptr);
  menu()->onBrushSetingsPanelDisappear();
  EXPECT_NE(goButton(), nullptr);

  // A main-menu press hides the additional items, then Go comes back for the marking.
  platform::NotificationCenter::defaultCenter().post("MainMenuBtnPressedNotification");
  EXPECT_NE(goButton(), nullptr);
  menu()->hideAdditionalPanels();
  EXPECT_EQ(goButton(), nullptr);
}

TEST_P(RemovalToolGoOnDevice, GoRunsTheRemovalAndIsGoneAfterIt) {
  markObject();
  ASSERT_NE(goButton(), nullptr);
  tap(*goButton());
  ASSERT_TRUE(pumpUntil([this] { return screen->runningJobs() == 0 && query(KActionHasWork) == 0; }));
  settle();
  EXPECT_EQ(goButton(), nullptr);
  EXPECT_EQ(rootMenu.getParentView()->viewWithTag(CustomWorkMenu::KGoButtonTag), nullptr);
}

TEST_P(RemovalToolGoOnDevice, OnlyObjectsShowsGo) {
  openPhotoWithObject();
  choose(RemovalToolMenu::KModeLines);
  ASSERT_NE(menu(), nullptr);
  strokeOverObject();
  settle();
  EXPECT_EQ(goButton(), nullptr);
  menu()->handleFinishDrawAction();
  menu()->handleTapAction();
  EXPECT_EQ(goButton(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Devices, RemovalToolGoOnDevice, testing::Values(kRemovalTablet, kRemovalPhone1),
                         [](const testing::TestParamInfo<RemovalToolDevice>& info) { return info.param.name; });

// Go belongs to the root menu's parent view but calls its panel: when the engine leaves the tool
// for a menu the root menu hides nothing for (another tool's, not the desktop's), Go must go with
// the panel, and a click where it was must reach nothing freed.
TEST_F(RemovalToolEngineTest, GoGoesWithItsPanelWhenTheEngineLeavesTheTool) {
  openPhotoWithObject();
  choose(RemovalToolMenu::KModeObjects);
  strokeOverObject();
  settle();
  CustomButton* go = goButton();
  ASSERT_NE(go, nullptr);
  ui::View* parent = rootMenu.getParentView();
  const ui::Point where = parent->convertPointFrom(go->center(), go->superview());

  screen->performInEngineScope("leaving for another tool",
                               [] { getPhotoEditor()->switchToMenu(KMenuCloneStamp, true); });
  ASSERT_TRUE(pumpUntilIdle());
  ASSERT_EQ(menu(), nullptr) << "the removal menu went with its tool";
  EXPECT_EQ(parent->viewWithTag(CustomWorkMenu::KGoButtonTag), nullptr);
  if (auto* control = dynamic_cast<ui::Control*>(parent->hitTest(where))) tap(*control);
}

}  // namespace
}  // namespace removal_tool_test
