// The phone's save-and-share screen as a person uses it: destinations, defaults from the open image,
// the settings panel sliding on the virtual clock, the choices and when they are remembered, the
// progress display, and its pictures with the panel closed and open.
#include "Retouch/Sources/Export/NewExportViewController.h"

#include <gtest/gtest.h>

#include "Retouch/Sources/Export/ExportDestinationTable.h"
#include "Retouch/Sources/Export/MendoraExportScreensMaker.h"
#include "Retouch/Sources/UserInterface/OrientationSelectors.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/Retouch/Sources/Export/ExportScreenDelegateDouble.h"
#include "tests/Retouch/Sources/Export/NewExportViewControllerTestApi.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"

namespace {

using exportscreenstest::ExportScreenDelegateDouble;

// 375x667 points at scale 2.
platform::DeviceProfile newExportPhone375() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 375, 667, 2);
}
// 414x736 points at scale 3.
platform::DeviceProfile newExportPhone5_5() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 414, 736, 3);
}

void forgetNewExportSettings() {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  for (const char* key : {ExportChoices::KSaveNeedKey, ExportChoices::KSaveFormatKey, ExportChoices::KSaveSizeKey,
                          ExportChoices::KSaveJPGOptionKey})
    defaults.removeObject(key);
}

// A layer's position is its centre, so the shown top is position minus half the height: a centre
// at 600 with height 200 gives a top of 500. Reading the presentation at a given time shows where
// an animation has moved the view, not its final frame.
double newExportShownTop(const ui::View& view, double now) {
  const ui::Layer::Presentation shown = view.layer().presentation(now);
  return shown.position.y - shown.boundsSize.height / 2;
}

// Fixture for the phone screen with English texts. Remembered export choices are cleared before
// and after each test, and TearDown checks that every started animation has finished.
class NewExportPhone : public uitest::ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    forgetNewExportSettings();
  }
  void TearDown() override {
    advance(2);
    EXPECT_EQ(g_ui_animation_counter, counterBefore);
    forgetNewExportSettings();
  }

  // The screen as the root menu makes it, shown in a window of the device's screen.
  NewExportViewController& open(const platform::DeviceProfile& profile, float width = 4000, float height = 3000,
                                const std::string& kind = "JPG") {
    // The device profile is set before the screen is made, so the screen is built for that device.
    // Each call replaces the delegate with one for the given image size and kind.
    device = std::make_unique<SysInfoTestApi::ScopedProfile>(profile);
    delegate = std::make_unique<ExportScreenDelegateDouble>(width, height, kind);
    ui::Window& window = openWindow({profile.screenWidth, profile.screenHeight});
    auto made = MendoraExportScreensMaker::shared().makeExportViewController("ExportView", "ExportView", *delegate);
    screen = dynamic_cast<NewExportViewController*>(made.get());
    EXPECT_NE(screen, nullptr);
    window.setRootViewController(std::move(made));
    api = std::make_unique<NewExportViewControllerTestApi>(*screen);
    return *screen;
  }

  // Steps the virtual clock in frames of 1/60 s, running pending work after each one; the 1e-9
  // margin keeps a rounding remainder from adding an extra frame.
  void advance(double seconds) {
    const double end = clock.now() + seconds;
    while (clock.now() + 1e-9 < end) {
      clock.advance(std::min(1.0 / 60, end - clock.now()));
      application->runLoop().runPending();
    }
  }

  static void press(ui::Control& control) { control.sendActionsForControlEvents(ui::kControlEventTouchUpInside); }
  // Sets the segment and sends value-changed itself, which is how the screen's handlers are
  // reached here.
  static void choose(ui::SegmentedControl& control, int index) {
    control.setSelectedSegmentIndex(index);
    control.sendActionsForControlEvents(ui::kControlEventValueChanged);
  }

  double height() const { return screen->view().frame().size.height; }
  double panelTop() { return api->panel().frame().origin.y; }
  double saveBarTop() { return api->saveBar().frame().origin.y; }
  static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

  // Draws the window, writes the frame out for inspection, then compares it with the reference
  // picture of the same name.
  void expectMatchesGolden(const std::string& name) {
    ui::Window& window = *application->window();
    window.render();
    const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
    ASSERT_TRUE(frame);
    frame->writePNG(outputPath(name + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
  }

  testsupport::ScopedEnvironment english{"LANGUAGE", "en"};
  std::unique_ptr<SysInfoTestApi::ScopedProfile> device;
  std::unique_ptr<ExportScreenDelegateDouble> delegate;
  NewExportViewController* screen = nullptr;
  std::unique_ptr<NewExportViewControllerTestApi> api;
  int counterBefore = g_ui_animation_counter;
};

TEST_F(NewExportPhone, EachDestinationSendsItsOperationAndTheScreenStays) {
  open(newExportPhone375());
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "library"}, {10, "with history"}, {5, "post 5"}, {2, "post 2"}, {8, "post 8"},
      {3, "post 3"},  {1, "email"},          {6, "clipboard"}, {7, "post 7"}};
  // The grid holds 18 subviews, and the nine destination buttons sit at the even places 0, 2, 4
  // and so on. The expected list gives their order and the operation each one sends.
  const auto& buttons = api->grid().subviews();
  ASSERT_EQ(buttons.size(), 18u);
  for (size_t i = 0; i < expected.size(); ++i) {
    auto& button = static_cast<ui::Button&>(*buttons[2 * i]);
    EXPECT_EQ(button.tag(), expected[i].first);
    delegate->calls.clear();
    press(button);
    // Each press sends exactly one operation, and the screen remains the window's root after all
    // nine.
    EXPECT_EQ(delegate->calls, std::vector<std::string>{expected[i].second}) << "tag " << button.tag();
  }
  EXPECT_EQ(application->window()->rootViewController(), screen);
}

// A navigation stack that records the orientation selectors the screens send it.
class NewExportRecordingNavigation : public ui::NavigationController, public OrientationSelectorResponder {
 public:
  // Starts with a plain root, so the export screen is pushed above it and popping it leaves one
  // controller.
  NewExportRecordingNavigation() : ui::NavigationController(std::make_unique<ui::ViewController>()) {}
  // Claims every selector, so each one the screen sends is performed and therefore recorded.
  bool respondsToOrientationSelector(const std::string&) const override { return true; }
  void performOrientationSelector(const std::string& name) override { selectors.push_back(name); }
  std::vector<std::string> selectors;
};

TEST_F(NewExportPhone, LeavingTheScreenAllowsEveryOrientationAgain) {
  device = std::make_unique<SysInfoTestApi::ScopedProfile>(newExportPhone375());
  delegate = std::make_unique<ExportScreenDelegateDouble>(4000, 3000, "JPG");
  ui::Window& window = openWindow({375, 667});
  auto* navigation = static_cast<NewExportRecordingNavigation*>(
      window.setRootViewController(std::make_unique<NewExportRecordingNavigation>()));
  // Pushes a fresh export screen without animation and returns it, or null if the top is some
  // other controller.
  auto push = [&] {
    navigation->pushViewController(
        MendoraExportScreensMaker::shared().makeExportViewController("ExportView", "ExportView", *delegate), false);
    return dynamic_cast<NewExportViewController*>(navigation->topViewController());
  };

  NewExportViewController* pushed = push();
  ASSERT_NE(pushed, nullptr);
  ui::Button* back = nullptr;
  // The back button is found among the screen's direct subviews by its title "back".
  for (const auto& view : pushed->view().subviews()) {
    auto* button = dynamic_cast<ui::Button*>(view.get());
    if (button != nullptr && button->currentTitle() == "back") back = button;
  }
  ASSERT_NE(back, nullptr);
  press(*back);
  // One second on the virtual clock lets the pop complete before the stack is counted.
  advance(1);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(navigation->selectors, std::vector<std::string>{KSetSupportedVCOrientationAll});

  // The window manager pops the screen itself when another photo is opened.
  push()->exportScreenWillBeLeftForOpening();
  // Leaving for another photo sends the same allow-all selector a second time.
  EXPECT_EQ(navigation->selectors.size(), 2u);
  EXPECT_EQ(navigation->selectors.back(), KSetSupportedVCOrientationAll);
}

TEST_F(NewExportPhone, TagsWithoutADestinationDoNothing) {
  ExportScreenDelegateDouble recorder(10, 10, "JPG");
  // No destination exists for these tags, whether they lie between real tags or outside them: the
  // call answers false and the recorder stays empty.
  for (int tag : {4, 9, 11, -1, 100}) EXPECT_FALSE(performExportDestination(tag, recorder)) << tag;
  EXPECT_TRUE(recorder.calls.empty());
}

// The tests' desktop has no program for "instagram://".
TEST_F(NewExportPhone, InstagramIsDisabledWithoutAProgramForIt) {
  open(newExportPhone375());
  // Every button in the grid is enabled except the Instagram one; subviews that are not buttons
  // are skipped.
  for (const auto& view : api->grid().subviews()) {
    if (auto* button = dynamic_cast<ui::Button*>(view.get())) {
      EXPECT_EQ(button->isEnabled(), button->tag() != KExportTagInstagram) << button->tag();
    }
  }
}

TEST_F(NewExportPhone, APNGStartsWithoutTheQualitySectionAndShowsItsFormatAndFullSize) {
  open(newExportPhone375(), 4000, 3000, "PNG");
  // A PNG selects format 1 and the full size, segment 3. The quality control stays on its default,
  // segment 1, even though its section is hidden.
  EXPECT_EQ(api->formatControl().selectedSegmentIndex(), 1);
  EXPECT_EQ(api->sizeControl().selectedSegmentIndex(), 3);
  EXPECT_EQ(api->jpegControl().selectedSegmentIndex(), 1);
  EXPECT_TRUE(api->jpegSection().isHidden());
  EXPECT_EQ(api->statusFormat().text(), "PNG");
  EXPECT_EQ(api->statusSize().text(), "4000x3000");
  EXPECT_EQ(screen->getCurrenFileFormatSave(), "PNG");
  // Without the quality section the save bar waits further up, below the screen by the part shown.
  EXPECT_EQ(saveBarTop(), height() + api->jpegSectionTop() - api->barHeight());
}

TEST_F(NewExportPhone, AJPEGShowsItsQualityInTheStatusLineCentredOnTheScreen) {
  // An odd size such as 4001x3001 shows that the status line reads width first and does not round.
  open(newExportPhone375(), 4001, 3001, "JPG");
  EXPECT_FALSE(api->jpegSection().isHidden());
  EXPECT_EQ(api->statusFormat().text(), "High-95");
  EXPECT_EQ(api->statusSize().text(), "4001x3001");
  const ui::Rect format = api->statusFormat().frame(), size = api->statusSize().frame();
  // The spacing is 10 on this phone.
  const double s = 10;
  EXPECT_EQ(size.minX(), format.minX() + s + format.size.width);
  // The status line is centred on the 375-point screen and truncated to a whole point. The size
  // text follows the format text after one spacing, and the format's bottom sits one spacing above
  // the settings bar.
  EXPECT_EQ(format.minX(), static_cast<int>((375 - (s + format.size.width + size.size.width)) * 0.5));
  EXPECT_EQ(format.maxY(), height() - s - api->barHeight());
  // Shares are truncated per side: 4001*0.25 = 1000.25 gives 1000 and 3001*0.25 = 750.25 gives
  // 750. For the 0.75 share, 4001*0.75 = 3000.75 gives 3000 and 3001*0.75 = 2250.75 gives 2250.
  EXPECT_EQ(api->sizeLabels()[0]->text(), "1000x750");
  EXPECT_EQ(api->sizeLabels()[2]->text(), "3000x2250");
}

TEST_F(NewExportPhone, TheSettingsPanelSlidesOpenAndClosedOnTheClock) {
  open(newExportPhone375());
  // Closed, the panel shows only its bar at the bottom, and the save bar waits below the screen by
  // the panel's height less one bar.
  const double bar = api->barHeight(), panelHeight = api->panel().frame().size.height;
  EXPECT_EQ(panelTop(), height() - bar);
  EXPECT_EQ(saveBarTop(), height() + panelHeight - bar);
  EXPECT_TRUE(api->dimming().isHidden());

  const double start = clock.now();
  // Opening sets the final frames at once and shows the dimming at once; only the drawn layers
  // move over time.
  press(api->settingsButton());
  EXPECT_FALSE(api->dimming().isHidden());
  EXPECT_EQ(panelTop(), height() - (panelHeight + bar));
  EXPECT_EQ(saveBarTop(), height() - bar);
  EXPECT_GT(g_ui_animation_counter, counterBefore);
  // 0.15 s after the press the drawn panel is more than a point away from both its start and its
  // end, so the slide is still under way. After 0.35 s it is drawn in its final place.
  const double halfway = newExportShownTop(api->panel(), start + 0.15);
  EXPECT_LT(halfway, height() - bar - 1);
  EXPECT_GT(halfway, height() - (panelHeight + bar) + 1);
  advance(0.35);
  EXPECT_EQ(newExportShownTop(api->panel(), clock.now()), height() - (panelHeight + bar));
  EXPECT_TRUE(screen->isSettingsPanelOpen());
  EXPECT_EQ(api->settingsButton().imageForState(ui::kControlStateNormal), ui::Image::imageNamed("export_arrow_down"));

  // Pressing the dimming closes the panel. The frames jump back at once, but the dimming stays
  // visible until the slide has finished.
  press(api->dimming());
  EXPECT_EQ(panelTop(), height() - bar);
  EXPECT_EQ(saveBarTop(), height() + panelHeight - bar);
  EXPECT_FALSE(api->dimming().isHidden());
  advance(0.35);
  EXPECT_TRUE(api->dimming().isHidden());
  EXPECT_EQ(newExportShownTop(api->saveBar(), clock.now()), height() + panelHeight - bar);
  EXPECT_EQ(api->settingsButton().imageForState(ui::kControlStateNormal), ui::Image::imageNamed("export_arrow_up"));
}

TEST_F(NewExportPhone, ChoicesReachTheDefaultsOnlyWhenThePanelOpensOrClosesOrTheBoxIsTicked) {
  // A size choice alone writes nothing. Opening the panel writes the current choices: size 1, and
  // the box left unticked.
  open(newExportPhone375());
  choose(api->sizeControl(), 1);
  EXPECT_FALSE(defaults().hasValue(ExportChoices::KSaveSizeKey));
  press(api->settingsButton());
  EXPECT_EQ(defaults().integerForKey(ExportChoices::KSaveSizeKey), 1);
  EXPECT_FALSE(defaults().boolForKey(ExportChoices::KSaveNeedKey));

  // A quality choice made while the panel is open is not written yet; the stored 1 is the value
  // written when the panel opened. Ticking the box writes it and stores need as true.
  choose(api->jpegControl(), 2);
  EXPECT_EQ(defaults().integerForKey(ExportChoices::KSaveJPGOptionKey), 1);
  press(api->saveBarButton());
  EXPECT_TRUE(defaults().boolForKey(ExportChoices::KSaveNeedKey));
  EXPECT_EQ(defaults().integerForKey(ExportChoices::KSaveJPGOptionKey), 2);
  EXPECT_EQ(api->checkView().image(), ui::Image::imageNamed("checkbox_icon"));

  // A format choice waits as well, and closing the panel through the dimming writes it.
  choose(api->formatControl(), 2);
  EXPECT_EQ(defaults().integerForKey(ExportChoices::KSaveFormatKey), 0);
  press(api->dimming());
  EXPECT_EQ(defaults().integerForKey(ExportChoices::KSaveFormatKey), 2);

  // Unticking stores need as false and shows the empty checkbox.
  press(api->saveBarButton());
  EXPECT_FALSE(defaults().boolForKey(ExportChoices::KSaveNeedKey));
  EXPECT_EQ(api->checkView().image(), ui::Image::imageNamed("checkbox_icon_normal"));
}

TEST_F(NewExportPhone, TheNextScreenStartsFromTheRememberedChoices) {
  // With need stored as true, the next screen starts from format 2 (TIFF) and size 1, so 4000x3000
  // shows as "2000x1500".
  defaults().setBool(ExportChoices::KSaveNeedKey, true);
  defaults().setInteger(ExportChoices::KSaveFormatKey, 2);
  defaults().setInteger(ExportChoices::KSaveSizeKey, 1);
  defaults().setInteger(ExportChoices::KSaveJPGOptionKey, 0);
  open(newExportPhone375(), 4000, 3000, "JPG");
  EXPECT_EQ(api->formatControl().selectedSegmentIndex(), 2);
  EXPECT_EQ(api->statusFormat().text(), "TIFF");
  EXPECT_EQ(api->statusSize().text(), "2000x1500");
  EXPECT_EQ(api->checkView().image(), ui::Image::imageNamed("checkbox_icon"));
}

// An index the controls do not have (another program version, a hand-edited file) selects the
// default instead of no segment and no size text.
TEST_F(NewExportPhone, ARememberedSizeOutsideTheControlShowsTheFullSize) {
  defaults().setBool(ExportChoices::KSaveNeedKey, true);
  defaults().setInteger(ExportChoices::KSaveFormatKey, 0);
  // Size 7 and quality 5 are outside their controls. Size falls back to segment 3 (full size,
  // coefficient 1), and quality falls back to its default, "High-95".
  defaults().setInteger(ExportChoices::KSaveSizeKey, 7);
  defaults().setInteger(ExportChoices::KSaveJPGOptionKey, 5);
  open(newExportPhone375(), 4000, 3000, "JPG");
  EXPECT_EQ(api->sizeControl().selectedSegmentIndex(), 3);
  EXPECT_EQ(api->statusSize().text(), "4000x3000");
  EXPECT_EQ(api->statusFormat().text(), "High-95");
  EXPECT_EQ(screen->getCoefForImage(), 1.0f);
}

TEST_F(NewExportPhone, TheFormatHandlersQuirks) {
  open(newExportPhone375(), 4000, 3000, "JPG");
  press(api->settingsButton());
  advance(0.35);
  // Here, open is the open panel's top, and this local name hides the fixture's open() for the
  // rest of the test.
  const double bar = api->barHeight(), open = panelTop();

  // JPEG again: nothing moves, only the status line is set again.
  choose(api->formatControl(), 0);
  // Choosing JPEG while JPEG is already chosen starts no animation and leaves the panel where it
  // is.
  EXPECT_FALSE(api->panel().layer().hasAnimations());
  EXPECT_EQ(panelTop(), open);

  choose(api->formatControl(), 1);
  EXPECT_TRUE(api->jpegSection().isHidden());
  // With the section hidden, the open panel's top is a bar plus the shortened height above the
  // bottom.
  EXPECT_EQ(panelTop(), height() - (api->jpegSectionTop() + bar));
  EXPECT_EQ(api->statusFormat().text(), "PNG");
  advance(0.4);

  // PNG once more still hides the section and slides the panel to its place.
  api->panel().setFrame({{0, open}, api->panel().frame().size});
  // Even when the format is already PNG, choosing it again hides the section and animates the
  // panel back to its PNG place, here from the JPEG top that was forced onto it.
  choose(api->formatControl(), 1);
  EXPECT_TRUE(api->panel().layer().hasAnimations());
  EXPECT_EQ(panelTop(), height() - (api->jpegSectionTop() + bar));

  // Choosing JPEG shows the section again, sets the panel back to its JPEG top and restores
  // "High-95".
  choose(api->formatControl(), 0);
  EXPECT_FALSE(api->jpegSection().isHidden());
  EXPECT_EQ(panelTop(), open);
  EXPECT_EQ(api->statusFormat().text(), "High-95");
  // The save bar stays where the open panel put it.
  EXPECT_EQ(saveBarTop(), height() - bar);
}

TEST_F(NewExportPhone, SizeAndQualityChangesColourTheLabelsAndReachTheGetters) {
  open(newExportPhone375());
  // Size 0 is the quarter share, and quality 0 is Medium at 70: 4000x3000 gives "1000x750".
  choose(api->sizeControl(), 0);
  choose(api->jpegControl(), 0);
  EXPECT_EQ(screen->getCoefForImage(), 0.25f);
  EXPECT_EQ(screen->getExportViewIPhoneHPGQuality(), 70);
  EXPECT_EQ(api->statusSize().text(), "1000x750");
  EXPECT_EQ(api->statusFormat().text(), "Medium-70");
  // The chosen size label turns white and the others keep another colour.
  EXPECT_EQ(api->sizeLabels()[0]->textColor(), ui::Color::white());
  EXPECT_NE(api->sizeLabels()[3]->textColor(), ui::Color::white());
}

TEST_F(NewExportPhone, SaveCurrentSettingsShrinksToSixPointsAndNoFurther) {
  ui::Label label;
  label.setFont(ExportLook::font("Roboto-Regular", 14));
  label.setText("Save Current Settings");
  // The font shrinks from 14 until the text fits 300 points. The result lies strictly between 6
  // and 14, and it is also the label's font size.
  const int fitting = NewExportViewController::sizeLabel(label, {0, 0, 300, 14}, 14);
  EXPECT_GT(fitting, 6);
  EXPECT_LT(fitting, 14);
  EXPECT_EQ(label.font().pointSize(), fitting);
  label.setText("Save Current Settings, every one of them, for every photo to come and beyond");
  // Text too long for 40 points stops at 6, the smallest size. The label's frame is still set to
  // the given rectangle.
  EXPECT_EQ(NewExportViewController::sizeLabel(label, {0, 0, 40, 14}, 14), 6);
  EXPECT_EQ(label.font().pointSize(), 6);
  EXPECT_EQ(label.frame(), ui::Rect(0, 0, 40, 14));
}

TEST_F(NewExportPhone, ProgressShowsWithADimmingViewAndFadesAway) {
  open(newExportPhone375());
  screen->showProgressViewWithTitle("Saving...", "0");
  EXPECT_TRUE(api->progressPanel().isInfoViewVisible());
  ui::View* dimming = api->progressDimming();
  ASSERT_NE(dimming, nullptr);
  // The dimming view goes in as the last subview, above everything else on the screen.
  EXPECT_EQ(screen->view().subviews().back().get(), dimming);
  screen->setProgressValue(0.5);
  screen->hideProgressView();
  // Within 0.3 s of hiding, the dimming view has left the screen. The panel finishes fading by 1.8
  // s.
  advance(0.3);
  for (const auto& view : screen->view().subviews()) EXPECT_NE(view.get(), dimming);
  advance(1.5);
  EXPECT_FALSE(api->progressPanel().isInfoViewVisible());
}

// A share that can be cancelled offers Cancel on its wait: a press runs the cancel once and
// takes the button away; a wait that ends first takes the button with it.
TEST_F(NewExportPhone, ACancellableWaitOffersCancelThatRunsOnce) {
  open(newExportPhone375());
  screen->showProgressViewWithTitle("Uploading the photo...", "0");
  int cancelled = 0;
  // The cancel is offered as a single button on the dimming view.
  screen->offerProgressCancel([&cancelled] { ++cancelled; });
  ui::View* dimming = api->progressDimming();
  ASSERT_NE(dimming, nullptr);
  ASSERT_EQ(dimming->subviews().size(), 1u);
  auto* cancel = dynamic_cast<ui::Button*>(dimming->subviews().front().get());
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->currentTitle(), "Cancel");
  // The wait with its button is drawn after half a second and compared with its reference picture.
  advance(0.5);
  expectMatchesGolden("export_phone_375_wait_cancel");
  // A press runs the cancel exactly once and removes the button at the same moment.
  press(*cancel);
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(dimming->subviews().empty());
  // Hiding the wait afterwards does not run the cancel a second time.
  screen->hideProgressView();
  advance(2);
  EXPECT_EQ(cancelled, 1);
}

// One picture: its name, which is also the reference image's name, the device profile, and whether
// the settings panel is open.
struct NewExportPhonePicture {
  const char* name;
  platform::DeviceProfile (*profile)();
  bool panelOpen;
};

class NewExportPhonePictures : public NewExportPhone, public ::testing::WithParamInterface<NewExportPhonePicture> {};

TEST_P(NewExportPhonePictures, MatchesTheReference) {
  open(GetParam().profile(), 4000, 3000, "JPG");
  // The panel is opened by its button, and 1.5 s let the slide finish before drawing.
  if (GetParam().panelOpen) press(api->settingsButton());
  advance(1.5);
  expectMatchesGolden(GetParam().name);
}

// Both phone sizes are drawn, each with the panel closed and open.
INSTANTIATE_TEST_SUITE_P(Screens, NewExportPhonePictures,
                         ::testing::Values(NewExportPhonePicture{"export_phone_375_closed", newExportPhone375, false},
                                           NewExportPhonePicture{"export_phone_375_open", newExportPhone375, true},
                                           NewExportPhonePicture{"export_phone_5_5_closed", newExportPhone5_5, false},
                                           NewExportPhonePicture{"export_phone_5_5_open", newExportPhone5_5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A phone profile in a desktop window of another size keeps the phone's layout: its column centred,
// the status line centred above the settings strip, the panels along the bottom across the window,
// closed and open, so that nothing is cut.
TEST_F(NewExportPhone, InAWindowOfAnotherSizeTheColumnStaysCentredAndThePanelsAtTheBottom) {
  open(newExportPhone375());
  ui::Window& window = *application->window();
  const double bar = api->barHeight();
  // The window is made wider, then larger in both directions, then narrower and taller than the
  // phone's screen.
  for (const ui::Size size : {ui::Size{800, 600}, ui::Size{1280, 900}, ui::Size{600, 860}}) {
    SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
    window.setSize(size);
    advance(1);
    ASSERT_EQ(screen->view().frame().size, size);
    const double w = size.width, h = size.height;
    const ui::Rect grid = api->grid().frame();
    // The grid is centred within a point, stays below the top bar and ends above the status line.
    EXPECT_NEAR(grid.midX(), w / 2, 1);
    EXPECT_GE(grid.minY(), bar);
    const ui::Rect format = api->statusFormat().frame(), sizeText = api->statusSize().frame();
    EXPECT_LE(grid.maxY(), format.minY()) << "the grid stays above the status line";
    EXPECT_NEAR((format.minX() + sizeText.maxX()) / 2, w / 2, 1) << "the status line is centred";
    EXPECT_NEAR(format.maxY(), h - bar - ExportLook::spacing(), 1e-6);
    // Closed, the panel shows only its bar along the bottom, across the whole window, and the save
    // bar is out of sight below.
    EXPECT_EQ(api->panel().frame(), (ui::Rect{0, h - bar, w, api->panel().frame().size.height})) << "closed";
    EXPECT_EQ(api->settingsButton().frame().size.width, w);
    EXPECT_GE(api->saveBar().frame().minY(), h) << "the save bar waits below the window";

    // Open, the save bar takes the bottom bar's place and the panel stands directly on it, still
    // below the top bar. The dimming covers the whole window.
    press(api->settingsButton());
    advance(1);
    const ui::Rect panel = api->panel().frame(), saveBar = api->saveBar().frame();
    EXPECT_EQ(saveBar, (ui::Rect{0, h - bar, w, bar})) << "open";
    EXPECT_NEAR(panel.maxY(), saveBar.minY(), 1e-6) << "the panel stands on the save bar";
    EXPECT_GE(panel.minY(), bar) << "below the top bar";
    EXPECT_NEAR(api->jpegSection().frame().midX(), w / 2, 1) << "the sections are centred";
    EXPECT_EQ(api->dimming().frame(), (ui::Rect{0, 0, w, h}));
    // The panel is closed again, so the next size starts from the closed layout.
    press(api->settingsButton());
    advance(1);
  }
}

}  // namespace
