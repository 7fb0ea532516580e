// The tool-tip strip and the help overlay over the program's editing bars, drawn in a window and
// compared with references a person has looked at.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ApplicationFixture.h"
#include "Retouch/Help/ToolTips/MendoraHelpViewMaker.h"
#include "Retouch/Help/ToolTips/MendoraQuickHintMaker.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "platform/PlatformImage.h"
#include "platform/ui/Window.h"
#include "tests/support/RecordingExportDestinations.h"
#include "tests/support/SysInfoTestApi.h"

namespace {

class ToolTipsPictures : public uitest::ApplicationTest {
 protected:
  ToolTipsPictures() {
    QuickHintMaker::install(&MendoraQuickHintMaker::shared());
    HelpViewMaker::install(&MendoraHelpViewMaker::shared());
  }
  ~ToolTipsPictures() override {
    QuickHintMaker::install(nullptr);
    HelpViewMaker::install(nullptr);
  }

  // The root menu's bars over a picture of coloured bands on a phone held sideways; show() asks
  // the root menu for the view, which is drawn `after` seconds later.
  void expectPictureMatches(const std::function<void(EditingRootMenu&)>& show, double after, const char* name) {
    const SysInfoTestApi::ScopedProfile phone(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2));
    ui::Window& window = openWindow({568, 320});
    ui::View& root = window.rootView();
    const ui::Color bands[] = {ui::Color::rgb(90, 140, 200), ui::Color::rgb(230, 200, 120), ui::Color::rgb(70, 120, 60)};
    for (int i = 0; i < 3; ++i) {
      auto band = std::make_unique<ui::View>(ui::Rect(0, 320.0 / 3 * i, 568, 320.0 / 3 + 1));
      band->setBackgroundColor(bands[i]);
      root.addSubview(std::move(band));
    }
    testsupport::EditingScreenWithRecordingDestinations editingScreen;
    auto rootMenu = std::make_unique<EditingRootMenu>();
    rootMenu->initRootMenuWithView(root, editingScreen);
    show(*rootMenu);
    clock.advance(after);
    application->runLoop().runPending();
    clock.advance(0.05);
    application->runLoop().runPending();
    window.render();
    const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
    ASSERT_TRUE(frame);
    frame->writePNG(outputPath(std::string(name) + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
    rootMenu.reset();
  }
};

TEST_F(ToolTipsPictures, TheStripNamesTheToolUnderTheTopBar) {
  expectPictureMatches([](EditingRootMenu& menu) { menu.showQuickHintWithText("lasso"); }, 0.4, "tool_tip_strip");
}

TEST_F(ToolTipsPictures, TheHelpOverlayDimsTheScreenUnderItsBoxOfText) {
  expectPictureMatches([](EditingRootMenu& menu) { menu.showHelpViewWithText("Tool help"); }, 0.3, "help_overlay");
}

}  // namespace
