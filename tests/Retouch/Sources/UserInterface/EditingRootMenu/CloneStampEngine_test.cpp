// The clone-stamp menu over the real root menu, editing screen and engine: what the clone tool
// holds after each button, read back through its query actions, and the menu's lifetime across
// tool switches.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "EditingRootMenuTest.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/View.h"

namespace editing_root_menu_test {
namespace {

// The doAction number whose answer these tests read as the clone tool's brush size.
constexpr int kCloneStampEngineGetBrushSize = 18;

// The program's own menu factory over the fixture's test bridges, and an opened photo.
class CloneStampEngineTest : public EditingRootMenuTest {
 protected:
  // Stored clone settings and the last-opened menus are removed before the base fixture builds
  // anything, so no test sees values another test left behind. The program's menu factory is
  // installed, then a small JPEG is opened and the test waits until the screen has an image
  // provider and the queues are idle.
  void SetUp() override {
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    for (const char* key : {"CloneBrushRadius", "CloneEraserRadius", "CloneHardnessValue", "CloneFlowValue",
                            "CloneOpacityValue", "lastOpenedMenu", "lastOpenedSubMenu"})
      defaults.removeObject(key);
    EditingRootMenuTest::SetUp();
    MenuFactoryManager::installMenuFactoryMaker([] { return getMenuFactory(); });
    const std::string path = temporaryFile("clone-stamp-engine.jpg");
    writeJpeg(path, 64, 48, 16, 12, 16);
    ASSERT_TRUE(screen->openImageFromURL(path));
    ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
    ASSERT_TRUE(pumpUntilIdle());
  }

  // The engine's answer once the queued work has run.
  double engineAnswer(int action) {
    // Pumping first lets menu work queued for the engine run before the question is asked.
    EXPECT_TRUE(pumpUntilIdle());
    // The answer stays -100 if the scoped block never runs, which no real answer here matches.
    double answer = -100;
    screen->retouchView()->performInScope([&] { answer = getPhotoEditor()->doAction(action, 0, 0); });
    EXPECT_TRUE(pumpUntilIdle());
    return answer;
  }

  // Null when no tool menu is open or the open one is not the clone stamp's.
  CloneStampToolMenu* cloneMenu() { return dynamic_cast<CloneStampToolMenu*>(rootMenu.getToolMenu()); }

  // The mirroring button's icon; a failure, and an empty name, when the row shows no such button.
  std::string mirroringIcon() {
    CustomButton* button = rowButton(CloneStampToolMenu::KMirroringButtonTag);
    if (button == nullptr) {
      ADD_FAILURE() << "the row shows no mirroring button";
      return {};
    }
    return button->getButtonImageNameForState(CustomButton::kStateNormal);
  }

  CustomButton* rowButton(int tag) {
    ui::View* row = rootMenu.getCurrentWorkView();
    // The current work row can be absent, for example after the tool closed. The tag is then
    // searched within the row only.
    return row ? dynamic_cast<CustomButton*>(row->viewWithTag(tag)) : nullptr;
  }

  void press(int tag) {
    CustomButton* button = rowButton(tag);
    // The assertion returns from press alone; the calling test goes on and fails at its next
    // check.
    ASSERT_NE(button, nullptr) << tag;
    // Sends the action a finger lifting inside the button would send, then pumps so queued engine
    // work finishes.
    button->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
    ASSERT_TRUE(pumpUntilIdle());
  }
};

TEST_F(CloneStampEngineTest, TheCloneToolTakesTheStoredSizeHalvedAtScaleOneAndStartsUnmirrored) {
  platform::UserDefaults::standardUserDefaults().setFloat("CloneBrushRadius", 70);
  choose(EditingRootMenu::KToolCloneStamp, 0);
  ASSERT_EQ(activeEngineMenu(), KMenuCloneStamp);
  ASSERT_NE(cloneMenu(), nullptr);
  // The stored radius of 70 reaches the engine as 35 at scale 1, half the stored value.
  EXPECT_EQ(engineAnswer(kCloneStampEngineGetBrushSize), 35) << "radius 70 at scale 1";
  EXPECT_EQ(engineAnswer(CloneStampToolMenu::KActionGetMirroring), 0);
  EXPECT_EQ(engineAnswer(CloneStampToolMenu::KActionGetCloneMode), 3) << "no control changes the engine's default";
  // The menu asks the engine for its mode, so it reports the engine's default of 3.
  EXPECT_EQ(cloneMenu()->getToolMode(), 3) << "the menu asks the engine while nothing else holds it";
  EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey("lastOpenedMenu"), 4);
  CustomButton* brush = rowButton(CloneStampToolMenu::KBrushButtonTag);
  ASSERT_NE(brush, nullptr);
  // The brush, not the eraser, starts as the active button.
  EXPECT_EQ(brush->getCurrentState(), CustomButton::kStateActive);
}

struct CloneStampEngineDeviceCase {
  const char* what;
  platform::UserInterfaceIdiom idiom;
  double scale;
  double brushSize;
  // The phone's down arrow fires as the finger lands, the tablet's as it lifts.
  unsigned backEvents;
};

TEST_F(CloneStampEngineTest, EachDeviceGetsItsRowAndSizeAndItsDownArrowLeavesTheTool) {
  const CloneStampEngineDeviceCase cases[] = {
      {"phone at scale 1", platform::UserInterfaceIdiom::Phone, 1, 25, ui::kControlEventTouchDown},
      {"phone at scale 2", platform::UserInterfaceIdiom::Phone, 2, 50, ui::kControlEventTouchDown},
      {"tablet at scale 2", platform::UserInterfaceIdiom::Pad, 2, 50, ui::kControlEventTouchUpInside},
  };
  for (const CloneStampEngineDeviceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The device profile lasts for this iteration only and is restored before the next case
    // chooses the tool again.
    SysInfoTestApi::ScopedProfile profile(SysInfoTestApi::profile(c.idiom, 320, 240, c.scale));
    choose(EditingRootMenu::KToolCloneStamp, 0);
    ASSERT_EQ(activeEngineMenu(), KMenuCloneStamp);
    // With no stored radius the size is 25 at scale 1 and 50 at scale 2, so it scales with the
    // screen.
    EXPECT_EQ(engineAnswer(kCloneStampEngineGetBrushSize), c.brushSize);
    CustomButton* back = rowButton(CloneStampToolMenu::KBackButtonTag);
    ASSERT_NE(back, nullptr);
    const unsigned otherEvents = ui::kControlEventTouchDown | ui::kControlEventTouchUpInside;
    // First sends only the phase this device's arrow ignores: touch-up for the phone, touch-down
    // for the tablet.
    back->sendActionsForControlEvents(otherEvents & ~c.backEvents);
    EXPECT_EQ(activeEngineMenu(), KMenuCloneStamp) << "the other phase of the touch does nothing";
    back->sendActionsForControlEvents(c.backEvents);
    EXPECT_EQ(activeEngineMenu(), KMenuDesktop);
  }
}

TEST_F(CloneStampEngineTest, SlidersAndTheEraserSetTheSizeAndTheEraserStartsFromTheBrushRadius) {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  defaults.setFloat("CloneBrushRadius", 40);
  defaults.setFloat("CloneEraserRadius", 99);
  choose(EditingRootMenu::KToolCloneStamp, 0);
  CloneStampToolMenu* menu = cloneMenu();
  ASSERT_NE(menu, nullptr);
  press(CloneStampToolMenu::KEraserButtonTag);
  // The eraser takes the brush radius of 40, halved to 20, not the stored 99.
  EXPECT_EQ(engineAnswer(kCloneStampEngineGetBrushSize), 20) << "the stored eraser radius is never read";
  // A radius slider value of 60 reaches the engine as 30.
  menu->setBrushSliderValue(60, CloneStampToolMenu::KRadiusParameter);
  EXPECT_EQ(engineAnswer(kCloneStampEngineGetBrushSize), 30);
  press(CloneStampToolMenu::KBrushButtonTag);
  EXPECT_EQ(engineAnswer(kCloneStampEngineGetBrushSize), 30) << "brush and eraser radius move together";
}

TEST_F(CloneStampEngineTest, AMirroringChoiceReachesTheEngineAndTheIconFollowsIt) {
  choose(EditingRootMenu::KToolCloneStamp, 0);
  CloneStampToolMenu* menu = cloneMenu();
  ASSERT_NE(menu, nullptr);
  press(CloneStampToolMenu::KMirroringButtonTag);
  menu->setBrushSliderValue(2, CloneStampToolMenu::KMirroringParameter);
  // A mirroring value of 2 gives the vertical-mirror icon.
  EXPECT_EQ(engineAnswer(CloneStampToolMenu::KActionGetMirroring), 2);
  EXPECT_EQ(mirroringIcon(), "stamp_ver_mirror_quick_normal");

  // Another mirroring set behind the menu's back shows once the settings close.
  screen->retouchView()->performInScope(
      [] { getPhotoEditor()->doAction(CloneStampToolMenu::KActionSetMirroring, 3, 0); });
  // Closing the settings panel makes the menu read the engine again, so a value of 3 set directly
  // on the engine shows as the diagonal icon.
  menu->onBrushSetingsPanelDisappear();
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(mirroringIcon(), "stamp_diag_mirror_quick_normal");
}

TEST_F(CloneStampEngineTest, TheDownArrowAppliesSavesAndBringsTheToolsBack) {
  choose(EditingRootMenu::KToolCloneStamp, 0);
  CloneStampToolMenu* menu = cloneMenu();
  ASSERT_NE(menu, nullptr);
  // The slider value is stored unhalved: 64 is saved for both brush and eraser radius when the
  // tool ends.
  menu->setBrushSliderValue(64, CloneStampToolMenu::KRadiusParameter);
  press(CloneStampToolMenu::KBackButtonTag);
  EXPECT_EQ(activeEngineMenu(), KMenuDesktop);
  EXPECT_EQ(rootMenu.getToolMenu(), nullptr) << "the clone stamp's menu went with its tool";
  const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  EXPECT_EQ(defaults.floatForKey("CloneBrushRadius"), 64);
  EXPECT_EQ(defaults.floatForKey("CloneEraserRadius"), 64);
  // The flow value is stored as 0 because nothing changed it.
  EXPECT_EQ(defaults.floatForKey("CloneFlowValue"), 0);
}

TEST_F(CloneStampEngineTest, WhileAJobHoldsTheEngineTheMenuWaitsForNothingAndItsWorkFollowsInOrder) {
  choose(EditingRootMenu::KToolCloneStamp, 0);
  // Found before the job starts: a failed assertion must not leave the job's thread behind.
  CloneStampToolMenu* menu = cloneMenu();
  ASSERT_NE(menu, nullptr);
  CustomButton* eraser = rowButton(CloneStampToolMenu::KEraserButtonTag);
  ASSERT_NE(eraser, nullptr);
  // One promise tells the test the job holds the engine; the other releases the job. Both outlive
  // the thread because it is joined before they go out of scope.
  std::promise<void> jobHolds;
  std::promise<void> jobMayEnd;
  std::thread job([&] {
    // The blocking scope keeps the engine from running any menu work until the job's thread
    // returns.
    OpenGLRetouchView::Scope scope = screen->retouchView()->blockingScope();
    jobHolds.set_value();
    jobMayEnd.get_future().wait();
  });
  // Between the thread's start and its join only non-fatal checks run. A fatal one would skip the
  // join, and destroying a joinable std::thread terminates the program.
  jobHolds.get_future().wait();
  eraser->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  menu->setBrushSliderValue(60, CloneStampToolMenu::KRadiusParameter);
  menu->setBrushSliderValue(2, CloneStampToolMenu::KMirroringParameter);
  // With the engine held the menu gets no answer and reports 0 instead of blocking.
  EXPECT_EQ(menu->getStampMode(), 0) << "no answer while the job holds the engine";
  EXPECT_GT(screen->retouchView()->pendingScopedWork(), 0u);
  EXPECT_EQ(mirroringIcon(), "stamp_no_mirror_quick_normal");
  jobMayEnd.set_value();
  job.join();
  // Once released, the queued work runs in order: eraser, then radius 60 (size 30), then mirroring
  // 2.
  EXPECT_EQ(engineAnswer(kCloneStampEngineGetBrushSize), 30);
  EXPECT_EQ(engineAnswer(CloneStampToolMenu::KActionGetMirroring), 2);
  EXPECT_EQ(mirroringIcon(), "stamp_ver_mirror_quick_normal")
      << "the icon asked the engine after the mirroring it was told of";
}

TEST_F(CloneStampEngineTest, CloneModeButtonsSetTheEngineModeAndAnApplyBarEndsTheTool) {
  choose(EditingRootMenu::KToolCloneStamp, 0);
  CloneStampToolMenu* menu = cloneMenu();
  ASSERT_NE(menu, nullptr);
  const struct {
    int tag;
    double mode;
  } cases[] = {{7, 1}, {9, 2}, {8, 0}, {42, 0}};
  for (const auto& c : cases) {
    // Only the tag of the control passed to the handler is set.
    ui::Control modeButton;
    modeButton.setTag(c.tag);
    menu->onSecondTitleButtonPressed(modeButton);
    EXPECT_EQ(engineAnswer(CloneStampToolMenu::KActionGetCloneMode), c.mode) << c.tag;
  }
  // The root menu's apply ends the menu before the bar's handler has sent its last action.
  ui::Control apply;
  // The apply bar's button with tag 200 ends the tool and returns to the desktop menu.
  apply.setTag(200);
  menu->onApplyCancelPanelButtonPressed(apply);
  EXPECT_EQ(activeEngineMenu(), KMenuDesktop);
  EXPECT_EQ(rootMenu.getToolMenu(), nullptr);
}

TEST_F(CloneStampEngineTest, SwitchingBackAndForthLeavesNoMenuOrPanelBehindTheNotifications) {
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  // Twenty rounds open the clone tool, show the settings or mirroring panel, set a mirroring of 0
  // to 3, and switch to removal with a sub-tool of 0 to 2.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    choose(EditingRootMenu::KToolCloneStamp, 0);
    CloneStampToolMenu* menu = cloneMenu();
    ASSERT_NE(menu, nullptr);
    press(round % 2 == 0 ? CloneStampToolMenu::KSettingsButtonTag : CloneStampToolMenu::KMirroringButtonTag);
    menu->setBrushSliderValue(static_cast<float>(round % 4), CloneStampToolMenu::KMirroringParameter);
    choose(EditingRootMenu::KToolRemoval, round % 3);
    // These notifications are posted after the clone menu has gone. They reach any observer the
    // menu or its panels left registered, and the run must still end in the removal menu.
    center.post(CloneStampToolMenu::KStampMirroringModeChangedNotification);
    center.post("WorkPanelBtnPressedNotification");
    center.post("MainMenuBtnPressedNotification");
    ASSERT_TRUE(pumpUntilIdle());
  }
  EXPECT_EQ(activeEngineMenu(), KMenuRemoval);
}

}  // namespace
}  // namespace editing_root_menu_test
