// The older Save/Share panel on a phone's screen: its geometry, where each destination goes, its
// drop-up lists on the virtual clock, rotation, closing it, its announcements to the root menu,
// and its pictures with the lists closed and with the format list open.
#include "Retouch/Sources/Export/ExportViewController.h"

#include <gtest/gtest.h>

#include "Retouch/Sources/Controls/SideMenuView.h"
#include "Retouch/Sources/UserInterface/ExportDestinations.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "tests/Retouch/Sources/Export/ExportChooserTest.h"
#include "tests/Retouch/Sources/Export/ExportViewControllerTestApi.h"
#include "tests/support/DefaultRootMenu.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

using exportchoosertest::ExportChooserTest;

// The panel is created under this name, and the announcement test posts and observes notifications
// under the same name.
constexpr const char* KExportViewControllerTestName = "ExportView";

// A 320 x 568 phone at scale 2. A full-height panel on it is 568 points tall, so its grid top is
// 284 - 150 = 134.
platform::DeviceProfile exportViewControllerPhone320() {
  return SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2);
}

// The root menu as the panel's two delegates: records what the panel asks, answers a 4000 x 3000
// image.
class ExportViewControllerRecorder : public ExportViewControllerDelegate, public ExportViewDelegate {
 public:
  void hideExportView() override { calls.push_back("hideExportView"); }
  // The comma expression counts the question and then answers it; the choosing test expects
  // exactly one width and one height question.
  float getCurrenAticropFrameWidth() override { return ++sizeQuestions, 4000; }
  float getCurrenAticropFrameHeight() override { return ++sizeQuestions, 3000; }
  // What the choices reach is the root menu's test.
  void useExportPanelChoices(const ExportPanelChoices& /*shown*/) override {}
  void saveToLibrary() override { calls.push_back("saveToLibrary"); }
  void sendEmail() override { calls.push_back("sendEmail"); }
  void saveToClipboard() override { calls.push_back("saveToClipboard"); }
  void postToSocialNetwork(int option) override { calls.push_back("postToSocialNetwork " + std::to_string(option)); }
  void openInOtherApps() override { calls.push_back("openInOtherApps"); }
  std::vector<std::string> calls;
  int sizeQuestions = 0;
};

// Each test installs the fixture's DefaultRootMenu as the global root menu. TearDown removes the
// panel before clearing it, so the panel's removal still finds a root menu.
class ExportViewControllerTest : public ExportChooserTest {
 protected:
  void SetUp() override {
    ExportChooserTest::SetUp();
    RootMenu::setRootMenu(&rootMenu);
  }
  void TearDown() override {
    if (panel) panel->removeFromSuperview();
    RootMenu::setRootMenu(nullptr);
    ExportChooserTest::TearDown();
  }

  // The panel over the whole window, as wide as the window when no width is given.
  ExportViewController& open(const platform::DeviceProfile& profile, bool landscape = false, double width = 0) {
    // A fixed root colour lies behind the panel, so the reference pictures do not depend on the
    // window's default background.
    ui::Window& window = openPhone(profile, landscape);
    const ui::Size size = window.size();
    window.rootView().setBackgroundColor(ui::Color::rgb(60, 70, 90));
    const double panelWidth = width > 0 ? width : size.width;
    // The panel is pinned to the window's right edge: x = window width - panel width, which is 0
    // when no width is given. The view tree takes ownership, and the fixture keeps only a raw
    // pointer.
    panel = static_cast<ExportViewController*>(window.rootView().addSubview(
        std::make_unique<ExportViewController>(ui::Rect{size.width - panelWidth, 0, panelWidth, size.height},
                                               KExportViewControllerTestName, recorder, recorder)));
    api = std::make_unique<ExportViewControllerTestApi>(*panel);
    return *panel;
  }

  void advance(double seconds) {
    // The virtual clock moves in 1/60 s frames, and pending run-loop work runs after each frame,
    // so animations and their completions fire in order. The last step is shortened to land on the
    // end time; for example, 0.1 s takes six frames. The 1e-9 margin keeps rounding from adding an
    // extra near-zero frame.
    const double end = clock.now() + seconds;
    while (clock.now() + 1e-9 < end) {
      clock.advance(std::min(1.0 / 60, end - clock.now()));
      application->runLoop().runPending();
    }
  }

  // Sends the control's action directly, without hit-testing, unlike tapRow, which goes through
  // the window's touches.
  static void press(ui::Control& control) { control.sendActionsForControlEvents(ui::kControlEventTouchUpInside); }
  static std::shared_ptr<const ui::Image> arrow(ui::Button& header) {
    return header.imageForState(ui::kControlStateNormal);
  }
  // The arrows are compared as shared pointers, which relies on imageNamed handing back the same
  // image object for a name.
  static std::shared_ptr<const ui::Image> expandArrow() { return ui::Image::imageNamed("expanded_arrow_top"); }
  static std::shared_ptr<const ui::Image> closeArrow() { return ui::Image::imageNamed("expanded_arrow_bottom"); }
  static double barAlpha(ui::View& bar) { return bar.backgroundColor().alpha; }
  std::vector<std::string> announcements() {
    std::vector<std::string> heard;
    // rfind with position 0 is a starts-with test: only the root menu's side-menu announcements
    // are kept.
    for (const std::string& call : rootMenu.calls())
      if (call.rfind("onSideMenuNotificationCame", 0) == 0) heard.push_back(call);
    return heard;
  }

  // Forces English texts for the fixture's lifetime.
  testsupport::ScopedEnvironment english{"LANGUAGE", "en"};
  DefaultRootMenu rootMenu;
  ExportViewControllerRecorder recorder;
  ExportViewController* panel = nullptr;
  std::unique_ptr<ExportViewControllerTestApi> api;
};

// bar is the bar height expected for the device and orientation; gridTop is the expected top of
// the 205-point share grid.
struct ExportViewControllerGeometry {
  const char* name;
  platform::DeviceProfile (*profile)();
  bool landscape;
  int bar;
  double gridTop;
};

class ExportViewControllerLayout : public ExportViewControllerTest,
                                   public testing::WithParamInterface<ExportViewControllerGeometry> {};

TEST_P(ExportViewControllerLayout, BarsAndGridFollowTheDeviceAndThePanelsShape) {
  const ExportViewControllerGeometry& geometry = GetParam();
  ExportViewController& shown = open(geometry.profile(), geometry.landscape);
  const ui::Size size = shown.frame().size;
  const double c = geometry.bar;
  EXPECT_EQ(shown.getCellHeightiPhone(), geometry.bar);
  EXPECT_EQ(api->grid().frame(), ui::Rect(0, geometry.gridTop, size.width, 205));
  // The format bar fills the last c points. The size bar sits above it with a 1-point gap, at
  // height - 2c - 1, and each header is one point shorter than its bar.
  EXPECT_EQ(api->sizeBar().frame(), ui::Rect(0, size.height - 2 * c - 1, size.width, c));
  EXPECT_EQ(api->formatBar().frame(), ui::Rect(0, size.height - c, size.width, c));
  EXPECT_EQ(api->sizeHeader().frame().size.height, c - 1);
  EXPECT_EQ(api->formatHeader().frame().size.height, c - 1);
  // The catcher covers the whole panel but stays hidden until a list opens.
  EXPECT_EQ(api->catcher().frame(), ui::Rect(0, 0, size.width, size.height));
  EXPECT_TRUE(api->catcher().isHidden());
  // Two rows of four 60-point buttons spread evenly across the panel.
  const int gap = static_cast<int>((size.width - 240) / 5);
  // gap = (width - 4 * 60) / 5, truncated. On a 320-point panel the gap is 16, so Email, second in
  // the top row, starts at 2 * 16 + 60 = 92, and Open In, last in the second row, at 4 * 16 + 180
  // = 244.
  EXPECT_EQ(api->destination(ExportViewController::KEmailTag)->frame(), ui::Rect(2 * gap + 60, 15, 60, 60));
  EXPECT_EQ(api->destination(ExportViewController::KOpenInTag)->frame(), ui::Rect(4 * gap + 180, 110, 60, 60));
}

// The grid's top halves its extent in whole points: 284 - (301 div 2) on a 568-point panel.
INSTANTIATE_TEST_SUITE_P(
    Devices, ExportViewControllerLayout,
    testing::Values(ExportViewControllerGeometry{"Phone568", exportViewControllerPhone320, false, 47, 134},
                    ExportViewControllerGeometry{"Phone5_5InchWide", exportchoosertest::phone5_5, true, 34, 70},
                    ExportViewControllerGeometry{"Phone5_5InchTall", exportchoosertest::phone5_5, false, 47, 218},
                    ExportViewControllerGeometry{"SmallerPhoneWide", exportchoosertest::phone375, true, 47, 37.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportViewControllerTest, EachDestinationReachesTheEditingScreensCodeAndOnlyGalleryClosesThePanel) {
  open(exportViewControllerPhone320());
  panel->showSideMenu();
  // Facebook, Twitter and Tumblr reach postToSocialNetwork as options 2, 3 and 8. Gallery is the
  // only destination that also calls hideExportView.
  const std::vector<std::pair<int, std::vector<std::string>>> expected = {
      {ExportViewController::KGalleryTag, {"saveToLibrary", "hideExportView"}},
      {ExportViewController::KEmailTag, {"sendEmail"}},
      {ExportViewController::KFacebookTag, {"postToSocialNetwork 2"}},
      {ExportViewController::KTwitterTag, {"postToSocialNetwork 3"}},
      {ExportViewController::KTumblrTag, {"postToSocialNetwork 8"}},
      {ExportViewController::KInstagramTag,
       {"postToSocialNetwork " + std::to_string(ExportDestinations::KShareToInstagram)}},
      {ExportViewController::KClipboardTag, {"saveToClipboard"}},
      {ExportViewController::KOpenInTag,
       {"postToSocialNetwork " + std::to_string(ExportDestinations::KShareToOtherApps)}},
  };
  for (const auto& [tag, calls] : expected) {
    SCOPED_TRACE(tag);
    ui::Button* button = api->destination(tag);
    ASSERT_NE(button, nullptr);
    // Shown again before each press because Gallery hides the panel. The recorded calls are
    // cleared so only this press's calls are compared.
    panel->showSideMenu();
    recorder.calls.clear();
    press(*button);
    EXPECT_EQ(recorder.calls, calls);
    EXPECT_EQ(panel->isVisible(), tag != ExportViewController::KGalleryTag);
  }
}

TEST_F(ExportViewControllerTest, ARightwardSwipeClosesThePanelThroughItsDelegate) {
  open(exportViewControllerPhone320());
  panel->showSideMenu();
  ui::TouchDispatcher& touches = application->window()->touchDispatcher();
  const double start = clock.now();
  // A 140-point rightward move with almost no vertical drift, over 0.15 s on the virtual clock.
  touches.touchBegan(0, {40, 300}, start);
  touches.touchMoved(0, {100, 302}, start + 0.05);
  touches.touchMoved(0, {180, 303}, start + 0.1);
  touches.touchEnded(0, {180, 303}, start + 0.15);
  application->runLoop().runPending();
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"hideExportView"});
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(ExportViewControllerTest, EveryShowAndHideIsAnnouncedAndTheRootMenuHearsIt) {
  open(exportViewControllerPhone320());
  std::vector<bool> posted;
  // The observer is owned by the fixture and reads the show flag from each post under the panel's
  // name. It is removed at the end because its lambda holds a reference to the local vector.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, KExportViewControllerTestName, [&posted](const platform::Notification& notification) {
        posted.push_back(notification.userInfo[SideMenuView::KShowSideMenuKey].boolValue());
      });
  panel->showSideMenu();
  EXPECT_TRUE(panel->isVisible());
  panel->hideSideMenu();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(posted, (std::vector<bool>{true, false}));
  EXPECT_EQ(announcements(),
            (std::vector<std::string>{"onSideMenuNotificationCame:1", "onSideMenuNotificationCame:0"}));

  // Gone, the panel stops listening to its name.
  panel->removeFromSuperview();
  // Cleared so that TearDown does not remove the panel a second time.
  panel = nullptr;
  platform::NotificationCenter::defaultCenter().post(KExportViewControllerTestName);
  EXPECT_EQ(announcements().size(), 2u);
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ExportViewControllerTest, AHeaderOpensItsListUpwardsAndClosesItAgain) {
  open(exportViewControllerPhone320());
  ImageSizeView& bar = api->sizeBar();
  const ui::Rect closed = bar.frame();
  // The size list has four rows of 47 points.
  const double list = 4 * 47;
  EXPECT_EQ(bar.tableView().frame().size.height, list);

  press(api->sizeHeader());
  // Opening grows the bar upward by the list's height, keeping its bottom edge, and shows the
  // catcher to take taps outside.
  EXPECT_EQ(bar.frame(), ui::Rect(0, closed.origin.y - list, closed.size.width, 47 + list));
  EXPECT_FALSE(api->catcher().isHidden());
  EXPECT_EQ(arrow(api->sizeHeader()), closeArrow());
  EXPECT_EQ(barAlpha(bar), 1);
  EXPECT_EQ(api->sizeHeader().backgroundColor(), ui::Color::rgb(36, 41, 46));
  // The open slide is let finish, so the close below starts from a settled list.
  advance(ExportViewController::KListSlideDuration);

  press(api->sizeHeader());
  // Closing restores the frame at once, but the bar only fades to 0.2 once the slide has run,
  // which is checked after the duration plus a margin.
  EXPECT_EQ(bar.frame(), closed);
  EXPECT_TRUE(api->catcher().isHidden());
  EXPECT_EQ(arrow(api->sizeHeader()), expandArrow());
  EXPECT_EQ(api->sizeHeader().backgroundColor(), ui::Color::black().withAlpha(0.5));
  advance(ExportViewController::KListSlideDuration + 0.05);
  EXPECT_DOUBLE_EQ(barAlpha(bar), 0.2);
}

TEST_F(ExportViewControllerTest, TheFormatHeaderClosesAnOpenSizeListFirstAndOnlyThenOpensItsOwn) {
  open(exportViewControllerPhone320());
  const ui::Rect sizeClosed = api->sizeBar().frame(), formatClosed = api->formatBar().frame();
  press(api->sizeHeader());
  advance(ExportViewController::KListSlideDuration);

  // The open size list collapses at once. The format list (three rows, 141 points) waits a whole
  // switch duration; at the half it is still closed, and the catcher stays shown throughout
  // because a list is about to open.
  press(api->formatHeader());
  EXPECT_EQ(api->sizeBar().frame(), sizeClosed);
  EXPECT_EQ(arrow(api->sizeHeader()), expandArrow());
  EXPECT_EQ(api->formatBar().frame(), formatClosed) << "the format list waits for the size list";
  advance(ExportViewController::KListSwitchDuration / 2);
  EXPECT_EQ(api->formatBar().frame(), formatClosed);
  EXPECT_FALSE(api->catcher().isHidden());
  advance(ExportViewController::KListSwitchDuration / 2 + 0.05);
  EXPECT_EQ(api->formatBar().frame(), ui::Rect(0, formatClosed.origin.y - 141, formatClosed.size.width, 47 + 141));
  EXPECT_EQ(arrow(api->formatHeader()), closeArrow());
  EXPECT_DOUBLE_EQ(barAlpha(api->sizeBar()), 0.2);
  EXPECT_FALSE(api->catcher().isHidden());
}

TEST_F(ExportViewControllerTest, TheCatcherClosesAnOpenListAndLeavesItsBarFaintlyGrey) {
  open(exportViewControllerPhone320());
  const ui::Rect closed = api->formatBar().frame();
  press(api->formatHeader());
  advance(ExportViewController::KListSlideDuration);

  // The list's frame closes at once, while the arrow turns only when the slide ends.
  press(api->catcher());
  EXPECT_TRUE(api->catcher().isHidden());
  EXPECT_EQ(api->formatBar().frame(), closed);
  EXPECT_EQ(arrow(api->formatHeader()), closeArrow()) << "the arrow turns when the list is down";
  advance(ExportViewController::KListSlideDuration + 0.05);
  EXPECT_EQ(arrow(api->formatHeader()), expandArrow());
  EXPECT_DOUBLE_EQ(barAlpha(api->formatBar()), 0.2);

  // With no list open the catcher only hides itself.
  panel->setVisibleHideBottomPanelsBtn(false);
  press(api->catcher());
  EXPECT_TRUE(api->catcher().isHidden());
  EXPECT_EQ(api->formatBar().frame(), closed);
  EXPECT_EQ(api->sizeBar().frame().size.height, 47);
}

// Choosing closes the list, the catcher with it, so that the next tap outside reaches the panel.
TEST_F(ExportViewControllerTest, ChoosingARowClosesTheListAndTheCatcherAndShowsTheChoice) {
  open(exportViewControllerPhone320());
  // The size list asks the image's width and height once each at creation, and choosing later asks
  // nothing more.
  EXPECT_EQ(recorder.sizeQuestions, 2) << "the size list asks the image's size once, at creation";
  EXPECT_EQ(api->sizeValue().text(), "3000x4000");
  EXPECT_EQ(api->formatValue().text(), "JPG");
  EXPECT_EQ(panel->getCoefForImage(), 1.0f);
  EXPECT_EQ(panel->getCurrenFileFormatSave(), "JPG");

  const ui::Rect sizeClosed = api->sizeBar().frame();
  press(api->sizeHeader());
  advance(ExportViewController::KListSlideDuration);
  // Row 2 is half size: 0.5 of each side, shown as 1500x2000.
  tapRow(api->sizeBar(), 2);
  EXPECT_TRUE(api->catcher().isHidden());
  EXPECT_EQ(api->sizeBar().frame(), sizeClosed);
  EXPECT_EQ(arrow(api->sizeHeader()), expandArrow());
  EXPECT_EQ(api->sizeValue().text(), "1500x2000");
  EXPECT_EQ(panel->getCoefForImage(), 0.5f);
  advance(ExportViewController::KListSlideDuration + 0.05);
  // A choice leaves the bar's background at 0, where a close without one leaves it at 0.2.
  EXPECT_EQ(barAlpha(api->sizeBar()), 0) << "a choice leaves the bar clear";

  press(api->formatHeader());
  advance(ExportViewController::KListSlideDuration);
  tapRow(api->formatBar(), 1);
  EXPECT_TRUE(api->catcher().isHidden());
  EXPECT_EQ(api->formatValue().text(), "PNG");
  EXPECT_EQ(panel->getCurrenFileFormatSave(), "PNG");
  EXPECT_EQ(recorder.sizeQuestions, 2);
}

TEST_F(ExportViewControllerTest, RotationCollapsesAnOpenListAtOnceAndPlacesThePanelAtTheRightEdge) {
  open(exportViewControllerPhone320(), false, 320);
  press(api->formatHeader());
  // The test advances only 0.1 s, so the format list is still opening when the rotation comes.
  advance(0.1);

  // In landscape the 320-point panel sits at 568 - 320 = 248, below the 20-point offset, and is
  // 320 - 20 = 300 tall. The open list is collapsed with no animation left on its layer.
  panel->rotateToOrientationLandscape(568, 320, false, 20);
  EXPECT_EQ(panel->frame(), ui::Rect(248, 20, 320, 300));
  EXPECT_EQ(api->formatBar().frame(), ui::Rect(0, 300 - 47, 320, 47));
  EXPECT_FALSE(api->formatBar().layer().hasAnimations());
  EXPECT_EQ(arrow(api->formatHeader()), expandArrow());
  EXPECT_EQ(api->formatHeader().backgroundColor(), ui::Color::black().withAlpha(0.5));
  // The background and the catcher stay as the open list left them.
  EXPECT_EQ(barAlpha(api->formatBar()), 1);
  EXPECT_FALSE(api->catcher().isHidden());
  EXPECT_EQ(api->title().frame().origin.y, 10);
  EXPECT_EQ(api->formatBar().tableView().frame(), ui::Rect(0, 47, 320, 141));

  panel->rotateToOrientationPortrait(320, 568, true, 20);
  // A hidden panel is placed at x = 320, just past the right edge, 568 - 20 = 548 tall, with its
  // grid top at 274 - 150.
  EXPECT_EQ(panel->frame(), ui::Rect(320, 20, 320, 548)) << "a hidden panel waits beyond the right edge";
  EXPECT_EQ(api->grid().frame().origin.y, 274 - 150);
}

TEST_F(ExportViewControllerTest, ThePanelAndItsListsGoTogether) {
  open(exportViewControllerPhone320());
  // Weak pointers to the bars' lifetimes show whether removing the panel also destroys both lists.
  const std::weak_ptr<const void> sizeList = api->sizeBar().lifetime(), formatList = api->formatBar().lifetime();
  press(api->sizeHeader());
  panel->removeFromSuperview();
  panel = nullptr;
  EXPECT_TRUE(sizeList.expired());
  EXPECT_TRUE(formatList.expired());
  // The collapse's completion after the panel is gone touches nothing.
  advance(1);
}

struct ExportViewControllerPicture {
  const char* name;
  bool formatOpen;
};

class ExportViewControllerPictures : public ExportViewControllerTest,
                                     public testing::WithParamInterface<ExportViewControllerPicture> {};

TEST_P(ExportViewControllerPictures, MatchesTheReference) {
  open(exportViewControllerPhone320());
  if (GetParam().formatOpen) press(api->formatHeader());
  // A second on the virtual clock lets the format list finish opening before the frame is read.
  advance(1);
  ui::Window& window = *application->window();
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  ASSERT_TRUE(frame);
  // The frame is written out for inspection as well as compared with the reference of the same
  // name.
  frame->writePNG(outputPath(std::string(GetParam().name) + ".png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Panels, ExportViewControllerPictures,
                         testing::Values(ExportViewControllerPicture{"export_older_closed", false},
                                         ExportViewControllerPicture{"export_older_format_open", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
