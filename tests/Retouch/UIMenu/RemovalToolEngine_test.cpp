// The removal menu over the real root menu, editing screen and engine: the engine's state after
// each mode's work view and after each button, on a tablet and on phones of scale 1 and 2, and
// the radii the menu remembers.
#include <gtest/gtest.h>

#include "OpenGL/Tools/RetouchToolCodes.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "RemovalToolTestFixture.h"
#include "platform/UserDefaults.h"

namespace removal_tool_test {
namespace {

using retouch_codes::KActionGetBrushSize;
using retouch_codes::KActionGetMode;
using retouch_codes::KActionGetTapSize;
using retouch_codes::KActionGetWireThickness;

// Each test runs once per device; the base fixture is built from that device so that scale and
// idiom reach the engine.
class RemovalToolEngineOnDevice : public RemovalToolEngineTest, public testing::WithParamInterface<RemovalToolDevice> {
 protected:
  RemovalToolEngineOnDevice() : RemovalToolEngineTest(GetParam()) {}

  // A radius as the engine takes it on this device.
  static double engineSize(double radius) { return GetParam().scale < 2 ? radius / 2 : radius; }

  // Radii are read and written through the shared user defaults, the same store the menu reads on
  // entry and writes on leaving.
  static void store(const char* key, float value) {
    platform::UserDefaults::standardUserDefaults().setFloat(key, value);
  }
  static float stored(const char* key) { return platform::UserDefaults::standardUserDefaults().floatForKey(key); }

  // Pressing the idle tool leaves the removal tool, and that is when the menu writes its
  // remembered radii; the pump waits until the switch has finished.
  void leaveTool() {
    rootMenu.mainMenuBtnPressedWithType(EditingRootMenu::KToolIdle, 0, false, ui::Rect());
    ASSERT_TRUE(pumpUntilIdle());
  }

  // Only CustomTitleIconButton subviews count as row buttons, and the count is 0 when there is no
  // work panel.
  size_t rowButtonCount() {
    size_t count = 0;
    if (ui::View* row = rootMenu.getWorkPanel())
      for (const std::unique_ptr<ui::View>& subview : row->subviews())
        count += dynamic_cast<CustomTitleIconButton*>(subview.get()) != nullptr;
    return count;
  }
};

TEST_P(RemovalToolEngineOnDevice, ObjectsSetsTheBrushFromItsRadiusAndEachToolButtonRetunesIt) {
  // A stored 40 reaches the engine as 20 on a device of scale 1 and as 40 on a device of scale 2.
  store("RemovalBrushRadius", 40);
  choose(RemovalToolMenu::KModeObjects);
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(query(KActionGetMode), RemovalToolMenu::KRetouchModeNormal);
  EXPECT_EQ(query(KActionGetBrushSize), engineSize(40));
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  // Objects records menu 3 with sub-menu 0; Lines records sub-menu 1 further down.
  EXPECT_EQ(defaults.integerForKey("lastOpenedMenu"), 3);
  EXPECT_EQ(defaults.integerForKey("lastOpenedSubMenu"), 0);
  EXPECT_EQ(rowButtonCount(), 5u);
  ASSERT_NE(button(RemovalToolMenu::KTagBrush), nullptr);
  EXPECT_EQ(button(RemovalToolMenu::KTagBrush)->getCurrentState(), CustomButton::kStateActive);
  EXPECT_FALSE(button(RemovalToolMenu::KTagEraser)->isEnabled()) << "nothing marked yet";

  tap(*button(RemovalToolMenu::KTagLasso));
  // The lasso uses the fixed line brush size, not the stored radius.
  EXPECT_EQ(query(KActionGetBrushSize), RemovalToolMenu::KLineBrushSize);
  EXPECT_EQ(button(RemovalToolMenu::KTagLasso)->getCurrentState(), CustomButton::kStateActive);
  EXPECT_EQ(button(RemovalToolMenu::KTagBrush)->getCurrentState(), CustomButton::kStateNormal);
  EXPECT_FALSE(button(RemovalToolMenu::KTagSettings)->isEnabled()) << "the lasso has no settings";

  tap(*button(RemovalToolMenu::KTagBrush));
  // Going back to the brush restores the size from the radius.
  EXPECT_EQ(query(KActionGetBrushSize), engineSize(40));
  EXPECT_TRUE(button(RemovalToolMenu::KTagSettings)->isEnabled());

  menu()->setBrushSliderValue(50, 0);
  EXPECT_EQ(query(KActionGetBrushSize), engineSize(50));
  leaveTool();
  // Leaving writes the slider's 50 under both the brush key and the eraser key.
  EXPECT_EQ(stored("RemovalBrushRadius"), 50) << "the brush's size is remembered when the tool goes";
  EXPECT_EQ(stored("RemovalEraserRadius"), 50) << "brush and eraser share the settings' value";
}

TEST_P(RemovalToolEngineOnDevice, LinesSetsTheLineToolsAndTheSettingsChooseTheThickness) {
  choose(RemovalToolMenu::KModeLines);
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(query(KActionGetBrushSize), RemovalToolMenu::KLineBrushSize);
  EXPECT_EQ(rowButtonCount(), 4u);
  EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey("lastOpenedSubMenu"), 1);

  struct Choice {
    float value;
    double thickness;
  };
  // An index outside 0 to 3 changes no thickness, but its brush size still goes to the engine.
  const Choice choices[] = {{3, 8}, {1, 2}, {5, 2}, {4, 2}, {0, 1}, {2, 4}};
  for (const Choice& choice : choices) {
    SCOPED_TRACE(choice.value);
    menu()->setBrushSliderValue(choice.value, RemovalToolMenu::KLineThicknessParameterId);
    EXPECT_EQ(query(KActionGetWireThickness), choice.thickness);
  }
  // Parameter 0 after the loop leaves the last thickness, 4, in place but still resizes the brush.
  menu()->setBrushSliderValue(30, 0);
  EXPECT_EQ(query(KActionGetWireThickness), 4) << "only the thickness choice's parameter sets it";
  EXPECT_EQ(query(KActionGetBrushSize), engineSize(30));
}

TEST_P(RemovalToolEngineOnDevice, SpotsStartsTheQuickBrushAndTheBlemishRemoverTaps) {
  store("RemovalQuickBrushRadius", 24);
  // A stored 0 is treated as missing, so the blemish remover starts at its default of 50.
  store("RemovalSpotRadius", 0);
  choose(RemovalToolMenu::KModeSpots);
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(query(KActionGetMode), RemovalToolMenu::KRetouchModeAuto);
  EXPECT_EQ(query(KActionGetBrushSize), engineSize(24));
  EXPECT_EQ(rowButtonCount(), 4u);

  tap(*button(RemovalToolMenu::KTagBlemishRemover));
  // The blemish remover switches the engine from auto mode to tap mode and sizes the tap, not the
  // brush.
  EXPECT_EQ(query(KActionGetMode), RemovalToolMenu::KRetouchModeTap);
  EXPECT_EQ(query(KActionGetTapSize), engineSize(50)) << "a stored 0 means the spot default";
  menu()->setBrushSliderValue(70, 0);
  EXPECT_EQ(query(KActionGetTapSize), engineSize(70));

  // Returning to the quick brush brings back auto mode and the quick brush radius of 24.
  tap(*button(RemovalToolMenu::KTagBrush));
  EXPECT_EQ(query(KActionGetMode), RemovalToolMenu::KRetouchModeAuto);
  EXPECT_EQ(query(KActionGetBrushSize), engineSize(24));

  menu()->SetAutoRetouchMode(false);
  // With auto retouch mode off, the slider value 90 reaches neither size, so both keep 24 and 70.
  menu()->setBrushSliderValue(90, 0);
  EXPECT_EQ(query(KActionGetBrushSize), engineSize(24)) << "a value in retouch mode 0 changes nothing";
  EXPECT_EQ(query(KActionGetTapSize), engineSize(70));

  leaveTool();
  // The tap size of 70 is remembered under the spot key, and the quick brush keeps its 24.
  EXPECT_EQ(stored("RemovalSpotRadius"), 70);
  EXPECT_EQ(stored("RemovalQuickBrushRadius"), 24);
}

// Each test suite runs on the tablet and on phones of scale 1 and 2, and the device's name becomes
// the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Devices, RemovalToolEngineOnDevice, testing::Values(kRemovalTablet, kRemovalPhone1, kRemovalPhone2),
                         [](const testing::TestParamInfo<RemovalToolDevice>& info) { return info.param.name; });

using RemovalToolRadii = RemovalToolEngineOnDevice;

// A stored radius that is not above 0 counts as missing.
TEST_P(RemovalToolRadii, AStoredZeroOrNegativeRadiusMeansTheDefault) {
  // Both 0 and -5 fall back to the default radius of 30, which is 15 in engine units at scale 1;
  // leaving at the end of each round lets the next round enter the tool fresh.
  for (const float value : {0.0f, -5.0f}) {
    SCOPED_TRACE(value);
    store("RemovalBrushRadius", value);
    choose(RemovalToolMenu::KModeObjects);
    EXPECT_EQ(query(KActionGetBrushSize), engineSize(30));
    leaveTool();
  }
}

// Lines sets no radius and Spots no eraser: leaving in either keeps the remembered sizes, and the
// next Spots starts its quick brush at the remembered size.
TEST_P(RemovalToolRadii, LeavingAModeWithoutARadiusKeepsTheRememberedOne) {
  store("RemovalQuickBrushRadius", 44);
  store("RemovalEraserRadius", 36);
  // Lines is entered and left without touching a radius, so both stored values must survive.
  choose(RemovalToolMenu::KModeLines);
  leaveTool();
  EXPECT_EQ(stored("RemovalQuickBrushRadius"), 44);
  EXPECT_EQ(stored("RemovalEraserRadius"), 36);

  choose(RemovalToolMenu::KModeSpots);
  // The quick brush starts from the stored 44, and leaving Spots must not write the eraser's 36.
  EXPECT_EQ(query(KActionGetBrushSize), engineSize(44));
  leaveTool();
  EXPECT_EQ(stored("RemovalEraserRadius"), 36);
}

// These radius tests run only on the tablet and the scale-1 phone.
INSTANTIATE_TEST_SUITE_P(Devices, RemovalToolRadii, testing::Values(kRemovalTablet, kRemovalPhone1),
                         [](const testing::TestParamInfo<RemovalToolDevice>& info) { return info.param.name; });

}  // namespace
}  // namespace removal_tool_test
