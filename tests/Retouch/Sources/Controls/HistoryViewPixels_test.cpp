// The history panels drawn in a window over a stand-in photo, against references a person looked
// at: the phone's strip in portrait, its column in landscape, the tablet's side panel.
#include "Retouch/Sources/Controls/MendoraHistoryPanelsMaker.h"

#include "platform/ui/Window.h"
#include "tests/Retouch/Sources/Controls/HistoryViewTestApi.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/SysInfoTestApi.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Draws the history panels over a two-colour backdrop with a dark toolbar and compares each
// window's pixels with a stored golden image. Each frame is also written as a PNG under the output
// path, before the comparison, so a failing frame can be inspected. openScreen must run before
// expectMatches, because it sets the window that expectMatches reads. openScreen also installs the
// recording root menu, whose toolbar the panels use. The phone test resets that menu between its
// portrait and landscape windows, so each screen registers its own root menu.
class HistoryViewPixels : public uitest::ApplicationTest {
 protected:
  // A photo in two colours under a top toolbar.
  ui::View& openScreen(ui::Size size) {
    // Kept in m_window because expectMatches renders and reads this window later.
    ui::Window& window = openWindow(size);
    m_window = &window;
    ui::View& screen = window.rootView();
    const auto add = [&](const ui::Rect& frame, const ui::Color& colour) {
      auto view = std::make_unique<ui::View>(frame);
      view->setBackgroundColor(colour);
      screen.addSubview(std::move(view));
    };
    // The halves split at width / 2: 0–160 and 160–320 on the 320-point portrait screen, 0–284 and
    // 284–568 in landscape.
    add({0, 0, size.width / 2, size.height}, ui::Color::rgb(225, 190, 90));
    add({size.width / 2, 0, size.width / 2, size.height}, ui::Color::rgb(90, 160, 210));
    // The 44-point toolbar is added after the halves, so it is drawn over their top. It becomes
    // the registered root menu until reset.
    m_rootMenu.emplace(screen, 44);
    return screen;
  }
  void expectMatches(const char* name) {
    // The window is rendered first so that readPixels returns the current layout.
    m_window->render();
    const std::shared_ptr<platform::PlatformImage> frame = m_window->readPixels();
    ASSERT_TRUE(frame);
    // The PNG is written before the comparison, so it is kept whether or not the match succeeds.
    frame->writePNG(outputPath(std::string(name) + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
  }
  static std::vector<HistoryItemRecord> states() {
    // The titles are replaced but the pictures are kept; the tab in item 1 splits the name from
    // its detail, as in the shared records.
    std::vector<HistoryItemRecord> items = historyviewtest::records(3);
    items[0].title = "Original";
    items[1].title = "Object removal\tbrush 30";
    items[2].title = "Clone stamp";
    return items;
  }

  ui::Window* m_window = nullptr;
  std::optional<historyviewtest::RecordingRootMenu> m_rootMenu;
};

TEST_F(HistoryViewPixels, ThePhoneStripInPortraitAndTheColumnInLandscape) {
  SysInfoTestApi::ScopedProfile phone(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2));
  {
    ui::View& screen = openScreen({320, 568});
    // The strip sits flush with the bottom edge: y = 568 - panelHeight().
    const double height = HistoryViewPanel::panelHeight();
    std::unique_ptr<HistoryStripPanel> panel =
        MendoraHistoryPanelsMaker::shared().makeHistoryViewPanel({0, 568 - height, 320, height}, states(), screen);
    // Index 1 marks "Object removal" as the active state.
    panel->setActiveItemAtIndex(1);
    screen.addSubview(std::move(panel));
    expectMatches("history_phone_portrait");
  }
  m_rootMenu.reset();
  {
    ui::View& screen = openScreen({568, 320});
    std::unique_ptr<HistoryStripPanel> panel =
        MendoraHistoryPanelsMaker::shared().makeHistoryViewPanel({0, 320 - 225, 568, 225}, states(), screen);
    panel->setActiveItemAtIndex(2);
    // The toolbar height passed here is the same 44 points used by openScreen.
    panel->updateToLandscapeOrientationWithSize({568, 320}, 44);
    screen.addSubview(std::move(panel));
    expectMatches("history_phone_landscape");
  }
}

TEST_F(HistoryViewPixels, TheTabletSidePanel) {
  SysInfoTestApi::ScopedProfile tablet(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2));
  // Tall enough for the three states and the end row, with the bottom menu's 47 points below.
  ui::View& screen = openScreen({600, 620});
  std::unique_ptr<SideMenuView> panel = MendoraHistoryPanelsMaker::shared().makeHistoryViewIPad(
      {350, 44, 250, 576}, {350, 44, 250, 529}, states(), 1);
  screen.addSubview(std::move(panel));
  expectMatches("history_tablet");
}

}  // namespace
