// The settings table, the colour picker and the hint chooser drawn in a window, against
// references a person looked at.
#include "Retouch/Sources/Controls/SelectionColorPreset.h"
#include "Retouch/Sources/Settings/UserHintSettings.h"
#include "SettingsScreenFixture.h"
#include "tests/platform/ui/GoldenImage.h"

#include <gtest/gtest.h>

namespace {

using platform::PropertyList;

// Sets presets away from their defaults, opens the settings screen through the shared fixture, and
// compares what the window renders with golden images named after each test. Two tests first tap a
// row, so the pushed colour picker or hint chooser is what gets drawn. The frame is written as a
// PNG before the comparison, so a mismatch leaves a picture to look at.
class AppSettingsViewControllerPixels : public SettingsScreenTest {
 protected:
  void SetUp() override {
    SettingsScreenTest::SetUp();
    // Set before openSettings, so the table is built from these values; hint preset 2 shows as Top
    // Right.
    g_presets.set("LandscapeMode", PropertyList::boolean(true));
    g_presets.set("RetouchAnimation", PropertyList::boolean(true));
    g_presets.set(UserHintSettings::kPresetsKey, PropertyList::integer(2));
    g_presets.set(SelectionColorPreset::kKey, SelectionColorPreset::valueFromColor({0.2, 0.6, 0.9, 1}));
    settings = &openSettings();
  }

  void expectWindowMatches(const char* name) {
    // A second of time lets a row's push and the table's layout finish before the frame is read.
    advance(1.0);
    window->render();
    const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
    ASSERT_TRUE(frame);
    frame->writePNG(outputPath(std::string(name) + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
  }

  AppSettingsViewController* settings = nullptr;
};

TEST_F(AppSettingsViewControllerPixels, TheSettingsTable) { expectWindowMatches("settings_table"); }

TEST_F(AppSettingsViewControllerPixels, TheColourPicker) {
  tapRow(settings->tableView(), AppSettingsViewController::kBrushColorRow);
  expectWindowMatches("settings_color_picker");
}

TEST_F(AppSettingsViewControllerPixels, TheHintChooser) {
  tapRow(settings->tableView(), AppSettingsViewController::kFingerMoveHintRow);
  expectWindowMatches("settings_hint_chooser");
}

}  // namespace
