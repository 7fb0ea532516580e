// The tablet's save-and-share form sheet: which destinations close it, its two arrangements and
// the 40 % rule, size changes closing the panel, the status line's centring, and its pictures.
#include "Retouch/Sources/Export/NewExportViewControllerIPad.h"

#include <gtest/gtest.h>

#include "Retouch/Sources/Export/ExportDestinationTable.h"
#include "Retouch/Sources/Export/MendoraExportScreensMaker.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "tests/Retouch/Sources/Export/ExportScreenDelegateDouble.h"
#include "tests/Retouch/Sources/Export/NewExportViewControllerIPadTestApi.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"

namespace {

using exportscreenstest::ExportScreenDelegateDouble;

// Fixture for the tablet sheet on a 1024x768 pad profile at scale 2, with English texts.
// Remembered export choices are cleared before and after each test, so no test starts from
// another's saved choices.
class NewExportTablet : public uitest::ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    forgetSettings();
  }
  void TearDown() override {
    // Two seconds on the virtual clock let every started animation finish. The counter must then
    // be back at its starting value, so any animation left running fails the test.
    advance(2);
    EXPECT_EQ(g_ui_animation_counter, counterBefore);
    forgetSettings();
  }
  static void forgetSettings() {
    for (const char* key : {ExportChoices::KSaveNeedKey, ExportChoices::KSaveFormatKey, ExportChoices::KSaveSizeKey,
                            ExportChoices::KSaveJPGOptionKey})
      platform::UserDefaults::standardUserDefaults().removeObject(key);
  }

  // The sheet as the root menu presents it over a window of the size, laid out once.
  NewExportViewControllerIPad& present(ui::Size windowSize = {1024, 768}, const std::string& kind = "JPG") {
    // Opens a window and installs a plain grey host as the root, then presents the sheet from that
    // host, as the root menu does.
    ui::Window& window = openWindow(windowSize);
    auto host = std::make_unique<ui::ViewController>();
    host->view().setBackgroundColor(ui::Color::rgb(90, 100, 90));
    root = window.setRootViewController(std::move(host));
    auto made = MendoraExportScreensMaker::shared().makeExportViewControllerIPad("ExportView", "ExportView", delegate);
    made->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    screen = dynamic_cast<NewExportViewControllerIPad*>(made.get());
    EXPECT_NE(screen, nullptr);
    // Assigns into the same delegate member that the maker was given above, which resets its
    // recorded calls and sets the image kind for this test.
    delegate = ExportScreenDelegateDouble(4000, 3000, kind);
    // The sheet is presented without animation, and the layout pass that follows gives it
    // measurable frames at once.
    root->presentViewController(std::move(made), false);
    window.rootView().layoutIfNeeded();
    // A fresh test API is made for each presented sheet, so it never refers to a sheet that was
    // dismissed.
    api = std::make_unique<NewExportViewControllerIPadTestApi>(*screen);
    return *screen;
  }

  // Steps the virtual clock in frames of 1/60 s and runs pending work after each one, so
  // advance(0.5) runs 30 frames. The 1e-9 margin stops a floating-point remainder from adding a
  // near-empty extra frame.
  void advance(double seconds) {
    const double end = clock.now() + seconds;
    while (clock.now() + 1e-9 < end) {
      clock.advance(std::min(1.0 / 60, end - clock.now()));
      application->runLoop().runPending();
    }
  }
  // Resizes the window and lays it out, then gives resize animations one second to finish.
  void resizeWindow(ui::Size size) {
    application->window()->setSize(size);
    application->window()->rootView().layoutIfNeeded();
    advance(1);
  }

  static void press(ui::Control& control) { control.sendActionsForControlEvents(ui::kControlEventTouchUpInside); }
  // Sets the segment and then sends the value-changed event itself, which is how the screen's
  // handlers are reached here.
  static void choose(ui::SegmentedControl& control, int index) {
    control.setSelectedSegmentIndex(index);
    control.sendActionsForControlEvents(ui::kControlEventValueChanged);
  }
  // The status line's left edge for a line centred on the width.
  double centredLeft(double width) {
    // Left edge of a status line centred on width, truncated to a whole point. For example, labels
    // 100 and 80 wide with spacing 10 on 540 give (540 - 190) * 0.5 = 175.
    const double s = ExportLook::spacing();
    return static_cast<int>(
        (width - (s + api->statusFormat().frame().size.width + api->statusSize().frame().size.width)) * 0.5);
  }

  testsupport::ScopedEnvironment english{"LANGUAGE", "en"};
  SysInfoTestApi::ScopedProfile device{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2)};
  ExportScreenDelegateDouble delegate{4000, 3000, "JPG"};
  ui::ViewController* root = nullptr;
  NewExportViewControllerIPad* screen = nullptr;
  std::unique_ptr<NewExportViewControllerIPadTestApi> api;
  // Captured when the fixture is constructed; TearDown compares against it.
  int counterBefore = g_ui_animation_counter;
};

TEST_F(NewExportTablet, SharingDestinationsCloseTheSheetAndTheLibrarySavesKeepIt) {
  // Each destination tag paired with whether pressing it closes the sheet. Tags 0 and 10 keep the
  // sheet open and all the others close it. Each case presents a fresh sheet.
  const std::pair<int, bool> cases[] = {{0, false}, {10, false}, {1, true}, {2, true}, {3, true},
                                        {5, true},  {6, true},   {7, true}, {8, true}};
  for (const auto& [tag, closes] : cases) {
    present();
    ui::Button* pressed = nullptr;
    for (ui::Button* button : api->buttons())
      if (button->tag() == tag) pressed = button;
    ASSERT_NE(pressed, nullptr) << tag;
    delegate.calls.clear();
    press(*pressed);
    advance(0.5);
    // Every press sends exactly one operation to the delegate, whether or not the sheet closes.
    EXPECT_EQ(delegate.calls.size(), 1u) << tag;
    EXPECT_EQ(root->presentedViewController() == nullptr, closes) << tag;
    // A sheet still open is dismissed without animation, so the next case presents into an empty
    // host.
    if (root->presentedViewController() != nullptr) root->dismissViewController(false);
  }
}

TEST_F(NewExportTablet, DoneClosesTheSheet) {
  present();
  // Done is found among the sheet's direct subviews by its title "done".
  for (const auto& view : screen->view().subviews()) {
    auto* button = dynamic_cast<ui::Button*>(view.get());
    if (button != nullptr && button->currentTitle() == "done") press(*button);
  }
  advance(0.5);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(NewExportTablet, TheSheetOfALandscapeScreenGetsHeadingsBesideTheControls) {
  present();
  // The form sheet's width is 540, which is the width used below.
  EXPECT_EQ(screen->view().frame().size, ui::ViewController::kFormSheetSize);
  EXPECT_FALSE(screen->isSmallArrangement());
  const double width = 540, s = ExportLook::spacing();
  // The control takes 60 % of the sheet, truncated: 0.6 * 540 = 324. Its right edge ends six
  // spacings before the sheet's edge, and the heading starts at x 0 beside it.
  EXPECT_EQ(api->formatControl().frame().size.width, static_cast<int>(0.6 * width));
  EXPECT_EQ(api->formatControl().frame().maxX(), width - 6 * s);
  EXPECT_EQ(api->formatHeading().frame().origin.x, 0);
}

// Forty per cent of the landscape screen's 1024 points is 409.6.
TEST_F(NewExportTablet, BelowFortyPercentOfALandscapeScreenTheHeadingsGoAboveFullWidthControls) {
  // 405 is below 409.6 and gives the small arrangement; 420 is above it and does not. Both cases
  // use a window 380 high.
  const std::pair<double, bool> cases[] = {{405, true}, {420, false}};
  for (const auto& [width, small] : cases) {
    present();
    resizeWindow({width, 380});
    EXPECT_EQ(screen->view().frame().size.width, width);
    EXPECT_EQ(screen->isSmallArrangement(), small) << width;
    const double s = ExportLook::spacing();
    if (small) {
      // In the small arrangement the control spans the width less six spacings, and it lies below
      // its heading.
      EXPECT_EQ(api->formatControl().frame().size.width, width - 6 * s);
      EXPECT_GT(api->formatControl().frame().minY(), api->formatHeading().frame().maxY());
    } else {
      // Above the limit the 60 % rule holds: 0.6 * 420 = 252.
      EXPECT_EQ(api->formatControl().frame().size.width, static_cast<int>(0.6 * width));
    }
    root->dismissViewController(false);
  }
}

TEST_F(NewExportTablet, ASizeChangeWhileThePortraitScreenIsTallerChoosesTheSmallArrangement) {
  // A portrait window at full size keeps the normal arrangement; the smaller resize right after it
  // switches to the small one.
  present({768, 1024});
  EXPECT_FALSE(screen->isSmallArrangement());
  resizeWindow({760, 1000});
  EXPECT_TRUE(screen->isSmallArrangement());
}

// After a size change the open panel is back in its closed place: its top is a bar's height above
// the bottom, the dimming is hidden and the arrow points up again.
TEST_F(NewExportTablet, ASizeChangeClosesTheOpenPanel) {
  present();
  press(api->settingsButton());
  advance(0.5);
  ASSERT_TRUE(screen->isSettingsPanelOpen());
  resizeWindow({1000, 700});
  EXPECT_FALSE(screen->isSettingsPanelOpen());
  EXPECT_EQ(api->panel().frame().origin.y, screen->view().frame().size.height - api->barHeight());
  EXPECT_TRUE(api->dimming().isHidden());
  EXPECT_EQ(api->settingsButton().imageForState(ui::kControlStateNormal), ui::Image::imageNamed("export_arrow_up"));
}

// After the resize to 420 the built width stays 540. Size and quality changes centre the status
// line on 540, while a format change centres it on the current 420.
TEST_F(NewExportTablet, SizeAndQualityCentreTheStatusLineOnTheBuiltWidthAndTheFormatOnTheCurrentOne) {
  present();
  resizeWindow({420, 380});
  ASSERT_EQ(api->builtWidth(), 540);
  // Segment 1 is half size: 4000x3000 gives "2000x1500".
  choose(api->sizeControl(), 1);
  EXPECT_EQ(api->statusSize().text(), "2000x1500");
  EXPECT_EQ(api->statusFormat().frame().origin.x, centredLeft(540));
  choose(api->jpegControl(), 2);
  EXPECT_EQ(api->statusFormat().text(), "Max-100");
  EXPECT_EQ(api->statusFormat().frame().origin.x, centredLeft(540));
  choose(api->formatControl(), 2);
  EXPECT_EQ(api->statusFormat().text(), "TIFF");
  EXPECT_EQ(api->statusFormat().frame().origin.x, centredLeft(420));
  // Lets the format change's animations finish before TearDown counts them.
  advance(0.5);
}

TEST_F(NewExportTablet, ProgressShowsOnTheSheetsLightPanel) {
  // Pressing a destination and then showing progress must leave the sheet presented; the progress
  // panel is shown on it.
  present();
  press(*api->buttons().front());
  screen->showProgressViewWithTitle("Saving...", "0");
  EXPECT_EQ(root->presentedViewController(), screen);
  screen->hideProgressView();
}

// The progress strip lies over the sheet's title bar. After a failed save it fades away: the title
// and Done stay hidden under it until it has gone, so that they never stand among its words.
TEST_F(NewExportTablet, TheTitleBarWaitsUnderTheProgressStripUntilItHasFadedAway) {
  // The title is found as the label reading "export" and Done as the button titled "done", both
  // direct subviews of the sheet.
  present();
  ui::View* title = nullptr;
  ui::View* done = nullptr;
  for (const auto& view : screen->view().subviews()) {
    if (auto* label = dynamic_cast<ui::Label*>(view.get()); label && label->text() == "export") title = label;
    if (auto* button = dynamic_cast<ui::Button*>(view.get()); button && button->currentTitle() == "done") done = button;
  }
  ASSERT_TRUE(title && done);
  InfoPanel& strip = api->progressPanel();
  screen->showProgressViewWithTitle("Saving...", "100");
  screen->hideProgressView();
  // The strip as drawn: its panel view, faded by the animation. On the virtual clock it waits a
  // second, then fades for a third of one; each frame of four seconds is looked at.
  const ui::View& drawn = *strip.subviews().front();
  // 240 frames of 1/60 s cover four seconds. On every frame where the strip is still drawn with
  // any opacity, the title and Done must both be hidden.
  for (int frame = 0; frame < 240; ++frame) {
    advance(1.0 / 60);
    if (drawn.layer().presentation(clock.now()).opacity > 0) {
      EXPECT_TRUE(title->isHidden() && done->isHidden()) << "frame " << frame;
    }
  }
  // By the end the strip has finished fading and the title bar is visible again.
  EXPECT_FALSE(strip.isInfoViewVisible()) << "the strip has faded away";
  EXPECT_FALSE(title->isHidden() || done->isHidden()) << "the title bar shows again";
}

// One picture: its name, which is also the reference image's name, the window size, and whether
// the settings panel is open.
struct NewExportTabletPicture {
  const char* name;
  ui::Size window;
  bool panelOpen;
};

class NewExportTabletPictures : public NewExportTablet, public ::testing::WithParamInterface<NewExportTabletPicture> {};

TEST_P(NewExportTabletPictures, MatchesTheReference) {
  present();
  // The sheet is always presented at 1024 wide first; only other widths are resized to.
  if (GetParam().window.width != 1024) resizeWindow(GetParam().window);
  if (GetParam().panelOpen) press(api->settingsButton());
  // 1.5 seconds settle the open panel and any resize before the frame is drawn.
  advance(1.5);
  ui::Window& window = *application->window();
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  ASSERT_TRUE(frame);
  // The picture is written out before the comparison, so a mismatch leaves it on disk to look at.
  frame->writePNG(outputPath(std::string(GetParam().name) + ".png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, NewExportTabletPictures,
    ::testing::Values(NewExportTabletPicture{"export_tablet_normal", {1024, 768}, false},
                      NewExportTabletPicture{"export_tablet_normal_open", {1024, 768}, true},
                      NewExportTabletPicture{"export_tablet_small_open", {400, 700}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
