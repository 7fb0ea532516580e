// The tablet's older Save/Share panel drawn in a window, against references a person looked at.
#include "Retouch/Sources/Export/ExportViewiPad.h"

#include "ExportViewiPadTestApi.h"
#include "Retouch/Sources/Export/ExportViewDelegate.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/SysInfoTestApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A 4000 x 3000 photo; every request is dropped.
class ExportViewiPadPixelsDelegate : public ExportViewDelegate {
 public:
  // Every request is ignored, so drawing is the only thing these tests check.
  void useExportPanelChoices(const ExportPanelChoices& /*shown*/) override {}
  void saveToLibrary() override {}
  void sendEmail() override {}
  void saveToClipboard() override {}
  void postToSocialNetwork(int /*option*/) override {}
  void openInOtherApps() override {}
  float getCurrenAticropFrameWidth() override { return 4000; }
  float getCurrenAticropFrameHeight() override { return 3000; }
};

// The application fixture supplies openWindow, application, clock and outputPath.
class ExportViewiPadPixels : public uitest::ApplicationTest {
 protected:
  // The panel alone in a window of its size over the editing screen's dark ground.
  ExportViewiPad& openPanel() {
    // The window is exactly the panel's size, so the captured frame holds the panel and nothing
    // else.
    ui::Window& window = openWindow({250, 700});
    window.rootView().setBackgroundColor(ui::Color::rgb(34, 39, 53));
    return *static_cast<ExportViewiPad*>(
        window.rootView().addSubview(std::make_unique<ExportViewiPad>(ui::Rect{0, 0, 250, 700}, &delegate)));
  }
  void expectWindowMatches(const char* name) {
    ui::Window& window = *application->window();
    window.render();
    // ASSERT_TRUE below ends the test when no frame could be read, before it is dereferenced.
    const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
    ASSERT_TRUE(frame);
    // The PNG is written before the comparison, so a failing match still leaves the drawn image to
    // look at.
    frame->writePNG(outputPath(std::string(name) + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
  }

  // Members are built in declaration order, so the tablet profile is in place before any panel is
  // made.
  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2)};
  ExportViewiPadPixelsDelegate delegate;
};

TEST_F(ExportViewiPadPixels, BothListsClosed) {
  openPanel();
  expectWindowMatches("export_ipad_panel_closed");
}

TEST_F(ExportViewiPadPixels, TheFormatListOpen) {
  ExportViewiPad& panel = openPanel();
  // Calls the expand handler directly with the header as its sender instead of routing a touch.
  panel.onActionExpand(ExportViewiPadTestApi(panel).formatHeader());
  // Going 0.05 past the list animation and then running pending work lets its completion run
  // before the frame is drawn.
  clock.advance(ExportViewiPad::KListDuration + 0.05);
  application->runLoop().runPending();
  expectWindowMatches("export_ipad_panel_format_open");
}

}  // namespace
