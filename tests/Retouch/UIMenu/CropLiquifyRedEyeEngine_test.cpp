// The crop, liquify and red-eye menus' engine actions as they reach the real editor's active tool
// through the editing screen's scope: Apply, Cancel, the red-eye set-up, the liquify radius and
// edit tool, and the crop settings title's action.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditingScreenTest.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/Control.h"
#include "tests/Retouch/UIMenu/CropLiquifyRedEyeTestSupport.h"

namespace crop_liquify_red_eye_test {
namespace {

using SmallToolActions = std::vector<std::string>;

// The screen started with recording tools; the recording root menu runs the menus' engine work in
// the screen's scope, where the active (desktop) tool records each action.
class SmallToolEngineTest : public editing_screen_test::EditingScreenTest {
 protected:
  void SetUp() override {
    EditingScreenTest::SetUp();
    startScreen();
    RootMenu::setRootMenu(&root);
    root.engineScreen = screen;
  }
  void TearDown() override {
    bridge.reset();
    closeScreen();
    EditingScreenTest::TearDown();
  }

  // The menu of the engine menu's bridge, registered and with its work view shown; the actions so
  // far taken.
  WorkPanelToolMenu* makeMenu(EActiveMenu engineMenu) {
    bridge.reset(getMenuFactory()->create(engineMenu));
    bridge->createMenu();
    auto* menu = dynamic_cast<WorkPanelToolMenu*>(root.registeredMenu);
    if (menu == nullptr) return nullptr;
    panel = root.showWorkView(*menu);
    EXPECT_TRUE(pumpUntilIdle());
    return menu;
  }
  // Presses Apply or Cancel as a finger lifted on it.
  void pressStripButton(int tag) {
    auto* button = dynamic_cast<ui::Control*>(panel->viewWithTag(tag));
    ASSERT_NE(button, nullptr) << tag;
    button->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  }
  SmallToolActions actions() {
    EXPECT_TRUE(pumpUntilIdle());
    return takeToolCalls({"doAction"});
  }

  SmallToolRootMenu root{{1024, 600}};
  std::unique_ptr<PhotoEditorToolMenu> bridge;
  ui::View* panel = nullptr;
};

class CropLiquifyRedEyeEngine : public SmallToolEngineTest,
                                public ::testing::WithParamInterface<SmallToolMenuCase> {};

TEST_P(CropLiquifyRedEyeEngine, ApplyCancelAndAnyOtherPressEndWithNoEditTool) {
  WorkPanelToolMenu* menu = makeMenu(GetParam().menu);
  ASSERT_NE(menu, nullptr);
  actions();
  root.takeCalls();

  pressStripButton(CustomWorkMenu::KApplyButtonTag);
  EXPECT_EQ(actions(), (SmallToolActions{"doAction 9 0 0 (main)", "doAction 15 16 0 (main)"}));
  EXPECT_EQ(root.takeCalls(), std::vector<std::string>{"onApplyButtonPressed"});
  EXPECT_FALSE(bridge->takeRedrawRequest(0)) << "an apply needs no redraw of its own";

  pressStripButton(CustomWorkMenu::KCancelButtonTag);
  EXPECT_EQ(actions(), (SmallToolActions{"doAction 10 0 0 (main)", "doAction 15 16 0 (main)"}));
  EXPECT_EQ(root.takeCalls(), std::vector<std::string>{"onCancelButtonPressed"});
  EXPECT_TRUE(bridge->takeRedrawRequest(0)) << "the cancelled picture is drawn again";

  ui::Control other(ui::Rect{0, 0, 10, 10});
  other.setTag(7);
  menu->onApplyCancelPanelButtonPressed(other);
  EXPECT_EQ(actions(), SmallToolActions{"doAction 15 16 0 (main)"});
  EXPECT_TRUE(root.takeCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Menus, CropLiquifyRedEyeEngine, ::testing::ValuesIn(smallToolMenuCases()),
                         [](const ::testing::TestParamInfo<SmallToolMenuCase>& info) { return info.param.name; });

using SmallToolEngine = SmallToolEngineTest;

TEST_F(SmallToolEngine, RedEyeSetsTheAutomaticHintWhenMadeAndTapModeBeforeItsPanel) {
  screen->retouchView()->performInScope([] { getPhotoEditor()->getUserInterface()->setHintState(2); });
  ASSERT_NE(makeMenu(KMenuRedEye), nullptr);
  EXPECT_EQ(actions(), (SmallToolActions{"doAction 35 1 0 (main)", "doAction 15 18 0 (main)"}));
  int hintMode = -1;
  screen->retouchView()->performInScope([&] { hintMode = getPhotoEditor()->getUserInterface()->getHintState(); });
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(hintMode, RedEyeToolMenu::KHintModeAuto);
}

TEST_F(SmallToolEngine, LiquifySendsTheRadiusUnscaledAndItsNoEditToolButton) {
  // The screen's scale is 1, where the clone stamp halves its sizes; the liquify radius goes as it is.
  auto* menu = dynamic_cast<LiquifyToolMenu*>(makeMenu(KMenuLiquify));
  ASSERT_NE(menu, nullptr);
  actions();
  menu->setBrushSliderValue(25, 0);
  EXPECT_EQ(actions(), SmallToolActions{"doAction 17 25 0 (main)"});
  EXPECT_EQ(menu->currentRadiusValue(), 25);

  CustomButton* brush = smallToolButton(*panel, LiquifyToolMenu::KBrushButtonTag);
  ASSERT_NE(brush, nullptr);
  brush->setTag(LiquifyToolMenu::KNoEditToolButtonTag);
  menu->onWorkPanelButtonPressed(*brush);
  EXPECT_EQ(actions(), SmallToolActions{"doAction 15 16 0 (main)"});
  EXPECT_EQ(brush->getCurrentState(), CustomButton::kStateActive);
}

TEST_F(SmallToolEngine, CropSettingsTitleSendsItsActionAndTheMenuGoesOn) {
  auto* menu = dynamic_cast<CropToolMenu*>(makeMenu(KMenuCrop));
  ASSERT_NE(menu, nullptr);
  actions();
  menu->onSettingsTitlePanelBtnPressed(nullptr);
  menu->onSettingsTitlePanelBtnPressed(nullptr);
  EXPECT_EQ(actions(), (SmallToolActions{"doAction 227 0 0 (main)", "doAction 227 0 0 (main)"}));
}

}  // namespace
}  // namespace crop_liquify_red_eye_test
