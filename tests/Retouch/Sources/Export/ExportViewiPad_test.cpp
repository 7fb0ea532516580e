// The tablet's older Save/Share panel: its layout, its presses, its announcements, and opening,
// closing and choosing in its size and format lists.
#include "Retouch/Sources/Export/ExportViewiPad.h"

#include "ExportViewiPadTestApi.h"
#include "Retouch/Sources/Export/ExportViewDelegate.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/DefaultRootMenu.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers a 4000 x 3000 image and records each request by name.
class ExportViewiPadRecordingDelegate : public ExportViewDelegate {
 public:
  // What the choices reach is the root menu's test.
  void useExportPanelChoices(const ExportPanelChoices& /*shown*/) override {}
  // Each request is recorded by name so a test can compare the exact sequence.
  void saveToLibrary() override { calls.push_back("saveToLibrary"); }
  void sendEmail() override { calls.push_back("sendEmail"); }
  void saveToClipboard() override { calls.push_back("saveToClipboard"); }
  void postToSocialNetwork(int option) override { calls.push_back("postToSocialNetwork " + std::to_string(option)); }
  void openInOtherApps() override { calls.push_back("openInOtherApps"); }
  // The comma operator counts the question and then returns 4000. The tests expect two questions
  // in all, one for each dimension.
  float getCurrenAticropFrameWidth() override { return ++sizeQuestions, 4000; }
  float getCurrenAticropFrameHeight() override { return ++sizeQuestions, 3000; }

  std::vector<std::string> calls;
  int sizeQuestions = 0;
};

// The editing screen that DefaultRootMenu needs; starting retouching does nothing.
class ExportViewiPadNoRetouching : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
};

// A tablet in landscape with the panel at the screen's right edge.
class ExportViewiPadTest : public ::testing::Test {
 protected:
  static constexpr double KWidth = 250;
  static constexpr double KHeight = 700;

  // The global root menu is set first and cleared in the destructor, so no test leaves it pointing
  // at this fixture's member.
  ExportViewiPadTest() {
    RootMenu::setRootMenu(&rootMenu);
    rootMenu.initRootMenuWithView(screen, editingScreen);
    // x = 1024 - 250 places the panel against the right edge of the landscape screen.
    panel = static_cast<ExportViewiPad*>(
        screen.addSubview(std::make_unique<ExportViewiPad>(ui::Rect{1024 - KWidth, 0, KWidth, KHeight}, &delegate)));
    // Lays the panel out so its frames are final before any test reads them.
    screen.layoutIfNeeded();
  }
  ~ExportViewiPadTest() override { RootMenu::setRootMenu(nullptr); }

  ExportViewiPadTestApi api() { return ExportViewiPadTestApi(*panel); }
  // A touch down and up on a point of the view.
  void tap(ui::View& view, ui::Point at) {
    // The dispatcher hit-tests from the screen, so the point is converted into screen coordinates
    // first.
    const ui::Point inScreen = view.convertPoint(at, nullptr);
    dispatcher.touchBegan(0, inScreen, runLoop.clock.now());
    runLoop.advance(0.05);
    dispatcher.touchEnded(0, inScreen, runLoop.clock.now());
  }
  void tapMiddle(ui::View& view) { tap(view, {view.bounds().size.width / 2, view.bounds().size.height / 2}); }
  void tapRow(ExportChooserView& bar, int row) {
    // Layout runs first so that rectForRow reflects the table of the list that has just opened.
    screen.layoutIfNeeded();
    const ui::Rect rect = bar.tableView().rectForRow({0, row});
    tap(bar.tableView(), {rect.midX(), rect.midY()});
  }
  // Only the root menu calls that begin with onSideMenu or onTopToolbar are kept; rfind at
  // position 0 is a prefix test.
  std::vector<std::string> panelCalls() const {
    std::vector<std::string> calls;
    for (const std::string& call : rootMenu.calls())
      if (call.rfind("onSideMenu", 0) == 0 || call.rfind("onTopToolbar", 0) == 0) calls.push_back(call);
    return calls;
  }
  // The duration and the frame in which an animation begins.
  void finishAnimations(double duration) { runLoop.advanceByFrames(duration + 2.0 / 60); }
  static ui::ImagePtr headerImage(ui::Button& header) { return header.imageForState(ui::kControlStateNormal); }

  testsupport::VirtualMainRunLoop runLoop{1.0};
  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2)};
  ExportViewiPadNoRetouching editingScreen;
  DefaultRootMenu rootMenu{editingScreen};
  ExportViewiPadRecordingDelegate delegate;
  ui::View screen{{0, 0, 1024, 768}};
  // Declared after screen because it takes the screen by reference, and members are built in
  // declaration order.
  ui::TouchDispatcher dispatcher{screen};
  ExportViewiPad* panel = nullptr;
};

TEST_F(ExportViewiPadTest, A700PointPanelPutsTheBarsAtItsFootAndTheGridBelowTheTitle) {
  // 605 + 47 = 652, then a one-point gap, and the format bar runs from 653 to 700, the panel's
  // foot.
  EXPECT_EQ(api().sizeBar().frame(), ui::Rect(0, 605, KWidth, 47));
  EXPECT_EQ(api().formatBar().frame(), ui::Rect(0, 653, KWidth, 47));
  // The grid runs from 104 to 515, four rows starting 99 points apart.
  EXPECT_EQ(api().shareView().frame(), ui::Rect(0, 104, KWidth, 411)) << "four rows of 60-point buttons";
  EXPECT_TRUE(api().catcher().isHidden());
  EXPECT_EQ(api().catcher().frame(), ui::Rect(0, 0, KWidth, KHeight));

  struct GridCase {
    int tag;
    const char* title;
    ui::Point origin;
  };
  // Tumblr sits at grid index 4 with tag 8, so the grid index and the tag differ; destinationAt
  // takes the grid index.
  const GridCase grid[] = {{0, "Gallery", {50, 15}},     {1, "Email", {140, 15}},      {2, "Facebook", {50, 114}},
                           {3, "Twitter", {140, 114}},   {8, "Tumblr", {50, 213}},     {5, "Instagram", {140, 213}},
                           {6, "Clipboard", {50, 312}},  {7, "Open in...", {140, 312}}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(grid[i].title);
    ui::Button& button = api().destinationAt(i);
    EXPECT_EQ(button.tag(), grid[i].tag);
    EXPECT_EQ(button.frame(), ui::Rect(grid[i].origin, {60, 60}));
    EXPECT_EQ(api().destinationTitleAt(i).text(), grid[i].title);
    // Each title is 60 by 24, directly beneath its button.
    EXPECT_EQ(api().destinationTitleAt(i).frame(), ui::Rect(grid[i].origin.x, grid[i].origin.y + 60, 60, 24));
  }

  EXPECT_EQ(api().sizeHeader().titleForState(ui::kControlStateNormal), "Image size");
  EXPECT_EQ(api().formatHeader().titleForState(ui::kControlStateNormal), "File Format");
  // The height comes first: a width of 4000 and a height of 3000 read as "3000x4000".
  EXPECT_EQ(api().sizeValue().text(), "3000x4000");
  EXPECT_EQ(api().formatValue().text(), "JPG");
  EXPECT_EQ(panel->getCoefForImage(), 1.0f);
  EXPECT_EQ(panel->getCurrenFileFormatSave(), "JPG");
  EXPECT_EQ(delegate.sizeQuestions, 2) << "the width and the height, once each";
}

TEST_F(ExportViewiPadTest, EveryPressSendsTheEditingScreensOwnCodeAndClosesThePanel) {
  const std::vector<std::string> sent = {"saveToLibrary",          "sendEmail",
                                         "postToSocialNetwork 2",  "postToSocialNetwork 3",
                                         "postToSocialNetwork 8",  "postToSocialNetwork 5",
                                         "saveToClipboard",        "openInOtherApps"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(sent[static_cast<size_t>(i)]);
    panel->showSideMenu();
    // The root menu keeps its side panels above the dimming cover.
    screen.bringSubviewToFront(panel);
    delegate.calls.clear();
    // Records the count so that only the calls caused by this press are compared.
    const size_t callsBefore = panelCalls().size();
    tapMiddle(api().destinationAt(i));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{sent[static_cast<size_t>(i)]});
    EXPECT_FALSE(panel->isVisible());
    const std::vector<std::string> calls = panelCalls();
    // A press first announces that the side menu is hidden, then reports the top toolbar with 0.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(callsBefore), calls.end()),
              (std::vector<std::string>{"onSideMenuNotificationCame:0", "onTopToolbarBtnsPressediPad:0"}));
  }
  EXPECT_EQ(delegate.sizeQuestions, 2) << "asked at creation only";
}

TEST_F(ExportViewiPadTest, ShowingAndHidingAnnounceThePanelAndTheRootMenuHearsIt) {
  std::vector<bool> announced;
  // The observer is keyed on this and removed before the checks, so the lambda holding the local
  // vector never outlives it.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, "ExportViewiPad", [&announced](const platform::Notification& notification) {
        announced.push_back(notification.userInfo["ShowSideMenu"].boolValue());
      });
  panel->showSideMenu();
  panel->hideSideMenu();
  platform::NotificationCenter::defaultCenter().removeObserver(this);

  EXPECT_EQ(announced, (std::vector<bool>{true, false}));
  EXPECT_EQ(panelCalls(), (std::vector<std::string>{"onSideMenuNotificationCame:1", "onSideMenuNotificationCame:0"}));
}

TEST_F(ExportViewiPadTest, AListOpensUpwardsAndTheCatcherClosesItLeavingItsBarFaded) {
  ExportViewiPadTestApi parts = api();
  tapMiddle(parts.sizeHeader());
  EXPECT_FALSE(parts.catcher().isHidden());
  // 605 - 188 = 417 and 5 * 47 = 235, so the bar still ends at 652.
  EXPECT_EQ(parts.sizeBar().frame(), ui::Rect(0, 605 - 4 * 47, KWidth, 5 * 47)) << "the bottom edge stays";
  EXPECT_EQ(parts.sizeHeader().backgroundColor(), ui::Color::rgb(36, 41, 46));
  // The arrow changes only once the open animation has finished.
  EXPECT_EQ(headerImage(parts.sizeHeader()), ui::Image::imageNamed("expanded_arrow_top")) << "until the list is open";
  finishAnimations(ExportViewiPad::KListDuration);
  EXPECT_EQ(headerImage(parts.sizeHeader()), ui::Image::imageNamed("cancel_icon"));
  EXPECT_EQ(parts.sizeBar().backgroundColor(), ui::Color::rgb(22, 22, 22)) << "opaque while used";

  // The point lies above the grid and off both bars, so only the catcher, which spans the whole
  // panel, can take it.
  tap(*panel, {20, 60});
  EXPECT_TRUE(parts.catcher().isHidden());
  EXPECT_EQ(parts.sizeBar().frame(), ui::Rect(0, 605, KWidth, 47));
  EXPECT_EQ(parts.sizeHeader().backgroundColor(), ui::Color::black().withAlpha(0.5));
  finishAnimations(ExportViewiPad::KListDuration);
  EXPECT_EQ(headerImage(parts.sizeHeader()), ui::Image::imageNamed("expanded_arrow_top"));
  // Closing through the catcher leaves the bar at an alpha of 0.2.
  EXPECT_EQ(parts.sizeBar().backgroundColor(), ui::Color::rgb(22, 22, 22, 0.2));
  EXPECT_EQ(parts.formatBar().backgroundColor(), ui::Color::rgb(22, 22, 22)) << "the closed bar is left alone";
  EXPECT_TRUE(delegate.calls.empty());
  EXPECT_TRUE(panelCalls().empty()) << "the panel stays";

  // Its header closes an open list as well, with the catcher and without fading the bar.
  tapMiddle(parts.formatHeader());
  finishAnimations(ExportViewiPad::KListDuration);
  // A second tap on the header of the open list closes it.
  tapMiddle(parts.formatHeader());
  EXPECT_TRUE(parts.catcher().isHidden());
  finishAnimations(ExportViewiPad::KListDuration);
  EXPECT_EQ(parts.formatBar().frame(), ui::Rect(0, 653, KWidth, 47));
  EXPECT_EQ(parts.formatBar().backgroundColor(), ui::Color::rgb(22, 22, 22));
}

TEST_F(ExportViewiPadTest, TheFormatHeaderWaitsForAnOpenSizeListToCloseFirst) {
  ExportViewiPadTestApi parts = api();
  tapMiddle(parts.sizeHeader());
  finishAnimations(ExportViewiPad::KListDuration);

  // With the size list open, this tap closes the size list at once, and the format list waits half
  // the switch duration.
  tapMiddle(parts.formatHeader());
  EXPECT_EQ(parts.sizeBar().frame(), ui::Rect(0, 605, KWidth, 47));
  runLoop.advanceByFrames(ExportViewiPad::KListSwitchDuration / 2);
  EXPECT_EQ(parts.formatBar().frame(), ui::Rect(0, 653, KWidth, 47)) << "not before the size list has closed";
  finishAnimations(ExportViewiPad::KListSwitchDuration / 2);
  EXPECT_EQ(headerImage(parts.sizeHeader()), ui::Image::imageNamed("expanded_arrow_top"));
  // 653 - 141 = 512 with a height of 188, so the bottom stays at 700 and the list has four rows
  // against the size list's five.
  EXPECT_EQ(parts.formatBar().frame(), ui::Rect(0, 653 - 3 * 47, KWidth, 4 * 47));
  EXPECT_FALSE(parts.catcher().isHidden());
}

TEST_F(ExportViewiPadTest, ChoosingARowShowsItClosesTheListAndTheCatcherAndAnswersTheQueries) {
  ExportViewiPadTestApi parts = api();
  tapMiddle(parts.sizeHeader());
  finishAnimations(ExportViewiPad::KListDuration);
  // Row 1 is a factor of 0.25: 3000 * 0.25 = 750 and 4000 * 0.25 = 1000.
  tapRow(parts.sizeBar(), 1);
  EXPECT_EQ(parts.sizeValue().text(), "750x1000");
  EXPECT_EQ(panel->getCoefForImage(), 0.25f);
  EXPECT_TRUE(parts.catcher().isHidden()) << "the next tap outside reaches what it touches";
  finishAnimations(ExportViewiPad::KListDuration);
  EXPECT_EQ(parts.sizeBar().frame(), ui::Rect(0, 605, KWidth, 47));
  EXPECT_EQ(headerImage(parts.sizeHeader()), ui::Image::imageNamed("expanded_arrow_top"));
  EXPECT_EQ(parts.sizeBar().backgroundColor(), ui::Color::rgb(22, 22, 22)) << "only the catcher fades a bar";

  tapMiddle(parts.formatHeader());
  finishAnimations(ExportViewiPad::KListDuration);
  // Row 2 of the format list is TIFF.
  tapRow(parts.formatBar(), 2);
  EXPECT_EQ(parts.formatValue().text(), "TIFF");
  EXPECT_EQ(panel->getCurrenFileFormatSave(), "TIFF");
  EXPECT_TRUE(parts.catcher().isHidden());
  finishAnimations(ExportViewiPad::KListDuration);
  EXPECT_EQ(parts.formatBar().frame(), ui::Rect(0, 653, KWidth, 47));

  // With the catcher gone, the next tap on a destination reaches it.
  tapMiddle(parts.destinationAt(0));
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"saveToLibrary"});
  // Choosing a size asks the delegate nothing more; the count is still the two questions from
  // creation.
  EXPECT_EQ(delegate.sizeQuestions, 2);
}

}  // namespace
