// The clone-stamp menu as the root menu sees it: its stored values, the settings it opens, the
// mirroring choice, its bridge's registration, save and redraw answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OpenGL/Tools/SimpleUIMenu.h"
#include "Retouch/UIMenu/CloneStampTool/CloneStampToolUIMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MendoraMenuFactory.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "platform/NotificationCenter.h"
#include "tests/Retouch/UIMenu/CloneStampTestSupport.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace clone_stamp_test {
namespace {

using CloneStampLines = std::vector<std::string>;

// Stored clone-stamp defaults are cleared before and after each test, so no stored value leaks
// between tests. Members are destroyed in reverse order, so the menu goes before the root menu,
// the device profile and the main loop.
class CloneStampMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { forgetCloneStampDefaults(); }
  void TearDown() override { forgetCloneStampDefaults(); }

  // Presses a row button as a finger does.
  void press(int tag) {
    // row must first be set by showRow; it is dereferenced without a check.
    CustomButton* button = cloneRowButton(*row, tag);
    ASSERT_NE(button, nullptr) << tag;
    button->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  }

  testsupport::VirtualMainRunLoop mainLoop{100};
  SysInfoTestApi::ScopedProfile device{workpaneltest::tablet()};
  CloneStampRootMenu root{{1024, 600}};
  CloneStampToolMenu menu;
  ui::View* row = nullptr;
};

// A radius of -2 marks a case that stores nothing at all.
struct CloneStampStoredCase {
  const char* what;
  float radius, hardness, opacity;
  const char* expectedValues;
};

// Zero and negative stored values fall back to the defaults 50, 0.2 and 0.8, just as an empty
// store does; only the case with positive values shows them.
TEST_F(CloneStampMenuTest, TheBrushSettingsShowTheStoredValuesOrTheDefaults) {
  const CloneStampStoredCase cases[] = {
      {"nothing stored", -2, -2, -2, "setCurrentBrushSettingsValues:50,0.2,0.8"},
      {"zero stored", 0, 0, 0, "setCurrentBrushSettingsValues:50,0.2,0.8"},
      {"negative stored", -5, -0.1f, -1, "setCurrentBrushSettingsValues:50,0.2,0.8"},
      {"values stored", 70, 0.5f, 0.6f, "setCurrentBrushSettingsValues:70,0.5,0.6"},
  };
  for (const CloneStampStoredCase& c : cases) {
    SCOPED_TRACE(c.what);
    forgetCloneStampDefaults();
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (c.radius > -2) {
      defaults.setFloat("CloneBrushRadius", c.radius);
      defaults.setFloat("CloneHardnessValue", c.hardness);
      defaults.setFloat("CloneOpacityValue", c.opacity);
    }
    CloneStampToolMenu fresh;
    CloneStampRootMenu freshRoot({1024, 600});
    // Showing the row with 2 records the clone-stamp menu, 4, and that 2 as the last opened menu
    // and sub-menu.
    row = freshRoot.showRow(fresh, 2);
    EXPECT_EQ(defaults.integerForKey("lastOpenedMenu"), 4);
    EXPECT_EQ(defaults.integerForKey("lastOpenedSubMenu"), 2);
    freshRoot.takeCalls();
    press(CloneStampToolMenu::KSettingsButtonTag);
    // A settings press shows a hint, opens the panel with its parameters, and then sends it the
    // values.
    EXPECT_EQ(freshRoot.takeCalls(),
              (CloneStampLines{"showQuickHintWithText:brush/eraser settings",
                               "showBrushSettingsPanelWithParameters:3,1,Brush/Eraser Settings,1", c.expectedValues}));
  }
}

TEST_F(CloneStampMenuTest, SettingsTwiceClosesThemAndMirroringReplacesThem) {
  row = root.showRow(menu);
  root.takeCalls();
  press(CloneStampToolMenu::KSettingsButtonTag);
  ASSERT_EQ(root.takeCalls().size(), 3u);
  // Makes the root report the brush settings as visible, which turns the next settings press into
  // a hide.
  root.brushSettingsVisible = true;
  press(CloneStampToolMenu::KSettingsButtonTag);
  EXPECT_EQ(root.takeCalls(), CloneStampLines{"hideSettingsPanelIfVisible"}) << "a second press closes them";

  press(CloneStampToolMenu::KSettingsButtonTag);
  root.takeCalls();
  press(CloneStampToolMenu::KMirroringButtonTag);
  // The open brush settings are not hidden first; the mirroring hint, panel and current mode, 0,
  // come straight after.
  EXPECT_EQ(root.takeCalls(), (CloneStampLines{"showQuickHintWithText:stamp mirroring",
                                               "showBrushSettingsPanelWithParameters:0,3,Stamp Mirroring,1",
                                               "setCurrentBrushSettingsValues:0"}))
      << "the open brush settings are replaced by the mirroring panel";
  // The root still reports a visible panel, so a second mirroring press hides it.
  press(CloneStampToolMenu::KMirroringButtonTag);
  EXPECT_EQ(root.takeCalls(), CloneStampLines{"hideSettingsPanelIfVisible"});
  EXPECT_EQ(cloneRowButton(*row, CloneStampToolMenu::KBrushButtonTag)->getCurrentState(), CustomButton::kStateActive)
      << "settings and mirroring leave the chosen brush alone";
}

TEST_F(CloneStampMenuTest, BrushAndEraserTakeTurnsAndSayWhichIsOn) {
  row = root.showRow(menu);
  root.takeCalls();
  press(CloneStampToolMenu::KEraserButtonTag);
  EXPECT_EQ(root.takeCalls(), CloneStampLines{"showQuickHintWithText:eraser"});
  EXPECT_EQ(menu.activeTool(), CloneStampToolMenu::KEditToolEraser);
  EXPECT_EQ(cloneRowButton(*row, CloneStampToolMenu::KEraserButtonTag)->getCurrentState(), CustomButton::kStateActive);
  EXPECT_EQ(cloneRowButton(*row, CloneStampToolMenu::KBrushButtonTag)->getCurrentState(), CustomButton::kStateNormal);
  press(CloneStampToolMenu::KBrushButtonTag);
  EXPECT_EQ(root.takeCalls(), CloneStampLines{"showQuickHintWithText:brush"});
  EXPECT_EQ(menu.activeTool(), CloneStampToolMenu::KEditToolCloneBrush);
  EXPECT_EQ(cloneRowButton(*row, CloneStampToolMenu::KEraserButtonTag)->getCurrentState(), CustomButton::kStateNormal);
}

TEST_F(CloneStampMenuTest, AMirroringChoicePostsItsNotificationEvenWhenUnchanged) {
  row = root.showRow(menu);
  std::vector<const void*> senders;
  // The address of a local int is the observer token, which later removes the observer.
  const int observer = 0;
  platform::NotificationCenter::defaultCenter().addObserver(
      &observer, CloneStampToolMenu::KStampMirroringModeChangedNotification,
      [&senders](const platform::Notification& note) { senders.push_back(note.object); });
  // Every call with the mirroring parameter posts from the menu, even a repeated 2 or -3. The call
  // with parameter 3 posts nothing, so four calls give three senders, and the mode reads 0 after
  // -3.
  menu.setBrushSliderValue(2, CloneStampToolMenu::KMirroringParameter);
  menu.setBrushSliderValue(2, CloneStampToolMenu::KMirroringParameter);
  // A value no choice sends is taken as a mode without an undefined conversion.
  menu.setBrushSliderValue(-3, CloneStampToolMenu::KMirroringParameter);
  menu.setBrushSliderValue(2, 3);
  // The observer is removed before the check, so the lambda holding senders by reference is not
  // called once senders is gone.
  platform::NotificationCenter::defaultCenter().removeObserver(&observer);
  EXPECT_EQ(senders, (std::vector<const void*>{&menu, &menu, &menu}));
  EXPECT_EQ(menu.stampMirroringMode(), 0);

  menu.setBrushSliderValue(3, CloneStampToolMenu::KMirroringParameter);
  root.takeCalls();
  press(CloneStampToolMenu::KMirroringButtonTag);
  // After mode 3 is set, the mirroring panel opens on 3.
  EXPECT_EQ(root.takeCalls().back(), "setCurrentBrushSettingsValues:3") << "the panel opens on the chosen mode";
}

// Records the bridge's registrations and, when the menu is unregistered, what the user defaults
// hold at that moment.
class CloneStampBridgeRootMenu : public CloneStampRootMenu {
 public:
  CloneStampBridgeRootMenu() : CloneStampRootMenu({1024, 600}) {}
  // Keeps the registered menu, null when the menu is unregistered. At that moment it also
  // snapshots the five stored clone-stamp keys, with -1 for a key that is absent.
  void setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType,
                          const std::string& title) override {
    CloneStampRootMenu::setCurrentToolMenu(menu, menuId, bottomMenuType, title);
    registered = dynamic_cast<CloneStampToolMenu*>(menu);
    if (menu == nullptr) {
      const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
      for (const char* key :
           {"CloneBrushRadius", "CloneEraserRadius", "CloneOpacityValue", "CloneHardnessValue", "CloneFlowValue"})
        storedAtRemoval.push_back(defaults.hasValue(key) ? defaults.floatForKey(key) : -1);
    }
  }
  CloneStampToolMenu* registered = nullptr;
  std::vector<float> storedAtRemoval;
};

TEST_F(CloneStampMenuTest, TheBridgeRegistersItsMenuThenSavesBeforeItUnregisters) {
  CloneStampBridgeRootMenu bridgeRoot;
  bridgeRoot.takeCalls();
  // createMenu registers the menu under id 4, bottom type 2 and its title. The bridge returns
  // KNoValue for an action and has no redraw to report yet.
  auto bridge = std::make_unique<CloneStampToolUIMenu>();
  bridge->createMenu();
  ASSERT_NE(bridgeRoot.registered, nullptr);
  EXPECT_EQ(bridgeRoot.takeCalls(), CloneStampLines{"setCurrentToolMenu:menu,4,2,Clone Stamp"});
  EXPECT_EQ(bridge->doAction(24, 0, 0), PhotoEditorAction::KNoValue) << "the bridge handles no action";
  EXPECT_FALSE(bridge->takeRedrawRequest(0));

  CloneStampToolMenu& bridged = *bridgeRoot.registered;
  bridged.setBrushSliderValue(80, CloneStampToolMenu::KRadiusParameter);
  bridged.setBrushSliderValue(0.4f, CloneStampToolMenu::KHardnessParameter);
  bridged.setBrushSliderValue(0.9f, CloneStampToolMenu::KOpacityParameter);
  ui::Control cancel;
  // Tag 201 is what makes onApplyCancelPanelButtonPressed treat this control as cancel.
  cancel.setTag(201);
  bridged.onApplyCancelPanelButtonPressed(cancel);
  EXPECT_EQ(bridgeRoot.takeCalls(), CloneStampLines{"onCancelButtonPressed"});
  // The redraw request is consumed by reading it, so the second read is false.
  EXPECT_TRUE(bridge->takeRedrawRequest(0)) << "a cancel asks the bridge for a redraw";
  EXPECT_FALSE(bridge->takeRedrawRequest(0)) << "once";

  // Destroying the bridge unregisters the menu. The radius 80 is stored for both brush and eraser,
  // along with opacity 0.9, hardness 0.4 and a flow of 0, which later reads as the 0.3 default.
  bridge.reset();
  EXPECT_EQ(bridgeRoot.takeCalls(), CloneStampLines{"setCurrentToolMenu:null,1,0,"});
  EXPECT_EQ(bridgeRoot.storedAtRemoval, (std::vector<float>{80, 80, 0.9f, 0.4f, 0}))
      << "brush and eraser radius, opacity, hardness and a flow of 0 are written before the menu goes";
  EXPECT_FLOAT_EQ(CloneStampToolMenu::getDefaultParamValueWithType(CloneStampToolMenu::KFlowType), 0.3f)
      << "a stored flow of 0 reads as the default";
}

TEST(CloneStampMenuFactory, MenuFourGetsTheCloneStampBridge) {
  const std::unique_ptr<IMenuFactory> factory = getMenuFactory();
  // The program's factory maps the clone-stamp menu id to the clone-stamp bridge.
  std::unique_ptr<PhotoEditorToolMenu> bridge(factory->create(KMenuCloneStamp));
  EXPECT_NE(dynamic_cast<CloneStampToolUIMenu*>(bridge.get()), nullptr);
}

TEST(CloneStampMenuValues, SizesAreHalvedBelowScaleTwoAndUnknownTypesReadAsTheirOwnDefault) {
  for (const double scale : {1.0, 2.0, 3.0}) {
    SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, scale));
    // Screen scale 1 halves the engine brush size, 50 to 25, while scales 2 and 3 keep 50.
    EXPECT_FLOAT_EQ(menuscreen::engineBrushSize(50), scale < 2 ? 25 : 50) << scale;
  }
  // Types the menu does not know, 7 and -1 alike, read 0.46.
  EXPECT_FLOAT_EQ(CloneStampToolMenu::getDefaultParamValueWithType(7), 0.46f);
  EXPECT_FLOAT_EQ(CloneStampToolMenu::getDefaultParamValueWithType(-1), 0.46f);
}

}  // namespace
}  // namespace clone_stamp_test
