// The information panel drawn in a window over a photo-like backdrop, against references a
// person looked at: a read-out, a centred message, waits with their bar and the light theme.
#include "Retouch/Sources/Controls/InfoPanel.h"

#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Draws the information panel across a 50-point-tall window with a grey-green backdrop and drives
// it through a callback, the same way its owners do. Before the frame is read, it advances the
// test clock by one second and runs the pending run-loop work, so fades and glides have settled.
// Each expectPanelMatches call sets its own device profile and opens its own window, which lets
// one test compare several pictures. readOut and wait repeat the owners' call order. LANGUAGE is
// pinned to English so the texts match the references.
class InfoPanelPixels : public uitest::ApplicationTest {
 protected:
  // The panel across a window of the bar's height, driven as its owners drive it, drawn once its
  // fades and glides are over.
  void expectPanelMatches(bool tablet, const std::function<void(InfoPanel&)>& drive, const char* name) {
    // The profile only lasts for this call. Phones are 320 points wide and tablets 768.
    SysInfoTestApi::ScopedProfile device(tablet ? SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 768, 1024, 2)
                                                : SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2));
    const double width = tablet ? 768 : 320;
    // The window is 50 points tall and the panel 44, so 6 rows of backdrop show below the strip.
    ui::Window& window = openWindow({width, 50});
    window.rootView().setBackgroundColor(ui::Color::rgb(120, 140, 110));
    // The panel is owned by the root view. The raw pointer is only used while that window is open.
    auto* panel = static_cast<InfoPanel*>(window.rootView().addSubview(std::make_unique<InfoPanel>(ui::Rect{0, 0, width, 44})));
    drive(*panel);
    // One second is longer than the panel's animations, and runPending then runs the completions
    // that became due.
    clock.advance(1.0);
    application->runLoop().runPending();
    window.render();
    const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
    ASSERT_TRUE(frame);
    frame->writePNG(outputPath(std::string(name) + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
  }

  static void readOut(InfoPanel& panel, int type, const std::string& title, const std::string& value) {
    panel.setIconWithType(type);
    panel.setTitle(title, type);
    panel.setValue(value, type);
    panel.showInfoViewWithType(type);
  }
  static void wait(InfoPanel& panel, const std::string& title, double progress) {
    // Icon type 3 is paired with the progress type, exactly as the owners call it.
    panel.setIconWithType(3);
    panel.setTitle(title, InfoPanel::kTypeProgress);
    panel.setValue("0", InfoPanel::kTypeProgress);
    panel.showInfoViewWithType(InfoPanel::kTypeProgress);
    panel.setProgressValue(progress);
  }

  // This covers the fixture's whole lifetime, so every picture in every test is drawn with English
  // texts.
  testsupport::ScopedEnvironment english{"LANGUAGE", "en"};
};

TEST_F(InfoPanelPixels, AReadOutAndACentredMessage) {
  expectPanelMatches(false, [](InfoPanel& panel) { readOut(panel, InfoPanel::kTypeReadOut, "Zoom", "150%"); }, "info_panel_read_out");
  expectPanelMatches(false, [](InfoPanel& panel) { readOut(panel, InfoPanel::kTypeMessage, "Nothing to undo", ""); }, "info_panel_message");
}

TEST_F(InfoPanelPixels, AWaitWithItsBarOnAPhoneAndATablet) {
  expectPanelMatches(false, [](InfoPanel& panel) { wait(panel, "Loading...", 0.4); }, "info_panel_wait_phone");
  // The same wait is drawn on both devices because their layouts differ.
  expectPanelMatches(true, [](InfoPanel& panel) { wait(panel, "Loading...", 0.4); }, "info_panel_wait_tablet");
}

TEST_F(InfoPanelPixels, TheLightTheme) {
  expectPanelMatches(true, [](InfoPanel& panel) {
    panel.setInfoPanelColorTheme(InfoPanel::kThemeLight);
    // The theme is set before the wait, so its labels and bar are made in the light colours.
    wait(panel, "Saving the photo...", 0.7);
  }, "info_panel_light_theme");
}

}  // namespace
