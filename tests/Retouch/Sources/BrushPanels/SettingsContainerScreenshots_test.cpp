// Reference pictures of the brush settings as they first show, on the phone and the tablet.
#include "BrushPanelsSnapshot.h"
#include "BrushSettingsTestSupport.h"
#include "GoldenImage.h"

#include "Retouch/Sources/Controls/BrushSettingsPanelIPad.h"
#include "Retouch/Sources/Controls/SettingsContainerView.h"

#include <memory>

namespace {

// count is the number of sliders and type the settings kind, both passed to showBrushSettingsView.
// values are applied once the panels are shown.
struct SettingsScreenshotCase {
  const char* name;
  platform::DeviceProfile device;
  ui::Size screen;
  int count, type;
  std::vector<float> values;
};

// A stand-in for the photo under the panels, so that their translucency shows.
const ui::Color kSettingsScreenshotPhoto = ui::Color::rgb(104, 122, 138);

class SettingsContainerViewScreenshots : public brushsettingstest::BrushPanelsTest {};

TEST_F(SettingsContainerViewScreenshots, EachKindOnPhonesAndTablets) {
  using brushsettingstest::phone375;
  using brushsettingstest::tablet768;
  // Kinds with no sliders carry a single value, and the name records the kind and orientation.
  const SettingsScreenshotCase cases[] = {
      {"settings_adjust_phone", phone375(), {375, 667}, 3, 1, {40, 0.8f, 0.6f}},
      {"settings_remove_phone", phone375(), {375, 667}, 1, 0, {30}},
      {"settings_lines_phone", phone375(), {375, 667}, 0, 2, {1}},
      {"settings_mirroring_phone", phone375(), {375, 667}, 0, 3, {2}},
      {"settings_adjust_phone_landscape", phone375(), {667, 375}, 3, 1, {40, 0.8f, 0.6f}},
      {"settings_remove_phone_landscape", phone375(), {667, 375}, 1, 0, {30}},
      {"settings_lines_phone_landscape", phone375(), {667, 375}, 0, 2, {0}},
      {"settings_mirroring_phone_landscape", phone375(), {667, 375}, 0, 3, {3}},
      {"settings_adjust_tablet", tablet768(), {768, 1024}, 3, 1, {60, 0.3f, 0.9f}},
      {"settings_remove_tablet", tablet768(), {768, 1024}, 1, 0, {70}},
      {"settings_lines_tablet", tablet768(), {768, 1024}, 0, 2, {2}},
      {"settings_mirroring_tablet", tablet768(), {768, 1024}, 0, 3, {1}},
  };
  // The device profile is scoped per case, so each container is laid out for its own device.
  for (const SettingsScreenshotCase& c : cases) {
    const SysInfoTestApi::ScopedProfile profile(c.device);
    ui::View screen({0, 0, c.screen.width, c.screen.height});
    screen.setBackgroundColor(kSettingsScreenshotPhoto);
    // The free area between a 44-point top bar and a 60-point bottom bar.
    SettingsContainerView container({0, 44, c.screen.width, c.screen.height - 104});
    container.showBrushSettingsView(c.count, c.type, "Brush Settings", true, &screen);
    container.setCurrentSliderValues(c.values);
    // Lets the appearing fades finish before the snapshot.
    advance(0.35);
    const auto picture = brushpanelstest::snapshotAtScale(screen, 1);
    ASSERT_TRUE(picture) << c.name;
    EXPECT_TRUE(uitest::matchesGoldenImage(*picture, c.name)) << c.name;
  }
}

class BrushSettingsViewIPadScreenshots : public brushsettingstest::BrushPanelsTest {
 protected:
  // Passes the tablet profile through the base fixture's constructor, so it holds for each card
  // built in the test.
  BrushSettingsViewIPadScreenshots() : brushsettingstest::BrushPanelsTest(brushsettingstest::tablet768()) {}
};

TEST_F(BrushSettingsViewIPadScreenshots, TheCardWithOneAndThreeSliders) {
  for (const auto& [count, name, values] :
       {std::tuple{1, "brush_card_one_slider", std::vector<float>{35}},
        std::tuple{3, "brush_card_three_sliders", std::vector<float>{55, 0.4f, 0.8f}}}) {
    ui::View screen({0, 0, 345, 485});
    screen.setBackgroundColor(kSettingsScreenshotPhoto);
    BrushSettingsViewIPad card(475, &screen, nullptr, count, "Brush Settings");
    card.setCurrentSliderValues(values);
    // Waits 0.25 s of virtual time before rendering at scale 2.
    advance(0.25);
    const auto picture = brushpanelstest::snapshotAtScale(screen, 2);
    ASSERT_TRUE(picture) << name;
    EXPECT_TRUE(uitest::matchesGoldenImage(*picture, name)) << name;
  }
}

}  // namespace
