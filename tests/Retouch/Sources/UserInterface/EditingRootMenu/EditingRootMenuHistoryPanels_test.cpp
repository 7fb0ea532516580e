// The history panels the root menu opens: the tablet's side panels the top bar's buttons open,
// switch and close, and the phone's strip; a revert chosen in either ends with the idle tool. Over
// the program's own panels and a photo with three removals, the rows are the engine's states and
// a tapped row reverts the photo to its state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EditingRootMenuExportScreenDouble.h"
#include "EditingRootMenuTest.h"
#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/EEditTool.h"
#include "OpenGL/Tools/RetouchToolCodes.h"
#include "Retouch/Sources/Controls/ExifViewIPad.h"
#include "Retouch/Sources/Controls/MendoraHistoryPanelsMaker.h"
#include "Retouch/Sources/Controls/SideMenuView.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/Sources/UserInterface/ExportScreens.h"
#include "Retouch/Sources/UserInterface/HistoryPanels.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/PlatformImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/Retouch/Sources/Controls/HistoryViewTestApi.h"
#include "tests/support/TestPhotoEditor.h"

namespace editing_root_menu_test {
namespace {

// Logs the three overridden calls into the recorder's log. In landscape it also resizes itself, as
// the program's strip would, to a 120-wide column below the toolbar.
class EditingRootMenuHistoryStripDouble : public HistoryStripPanel {
 public:
  EditingRootMenuHistoryStripDouble(const ui::Rect& frame, std::vector<std::string>& log)
      : HistoryStripPanel(frame), m_log(log) {}
  void setActiveItemAtIndex(int index) override { m_log.push_back("setActiveItemAtIndex " + std::to_string(index)); }
  // Sizes are truncated to whole numbers, for example "updateToLandscapeOrientationWithSize
  // 480x320 44".
  void updateToLandscapeOrientationWithSize(const ui::Size& size, double toolbarHeight) override {
    m_log.push_back("updateToLandscapeOrientationWithSize " + std::to_string(int(size.width)) + "x" +
                    std::to_string(int(size.height)) + " " + std::to_string(int(toolbarHeight)));
    // The landscape column's own size.
    setFrame(ui::Rect(frame().origin, {120, size.height - toolbarHeight}));
  }
  void hideBgView() override { m_log.push_back("hideBgView"); }

 private:
  // This is the recorder's log, so the strip's calls interleave with the maker's in a single
  // order.
  std::vector<std::string>& m_log;
};

// Makes plain panels and records what it was asked.
class EditingRootMenuHistoryPanelsRecorder : public HistoryPanelsMaker {
 public:
  // Logs how many records it was given; the strip it makes writes to the same log, so
  // "setActiveItemAtIndex" lines follow the make line.
  std::unique_ptr<HistoryStripPanel> makeHistoryViewPanel(const ui::Rect& frame, std::vector<HistoryItemRecord> items,
                                                          ui::View&) override {
    log.push_back("makeHistoryViewPanel " + std::to_string(items.size()));
    auto strip = std::make_unique<EditingRootMenuHistoryStripDouble>(frame, log);
    // A weak handle that expires once the strip is destroyed, which lets tests see that a closed
    // strip really went.
    madeStrip = strip->lifetime();
    return strip;
  }
  // Logs the record count and the active index, for example "makeHistoryViewIPad 0 -1" before any
  // photo is opened, and keeps both frames for the tests to compare.
  std::unique_ptr<SideMenuView> makeHistoryViewIPad(const ui::Rect& frame, const ui::Rect& backgroundFrame,
                                                    std::vector<HistoryItemRecord> items, int activeIndex) override {
    log.push_back("makeHistoryViewIPad " + std::to_string(items.size()) + " " + std::to_string(activeIndex));
    historyFrame = frame;
    historyBackgroundFrame = backgroundFrame;
    auto panel = std::make_unique<SideMenuView>(ui::Rect(0, 0, frame.size.width, frame.size.height), frame);
    // Expires when the root menu releases the panel after it slides out.
    madePanel = panel->lifetime();
    return panel;
  }
  // Logged only; the EXIF panel is a plain side panel with an empty title.
  std::unique_ptr<SideMenuView> makeExifViewIPad(const ui::Rect& frame, ExifSampleColumns) override {
    log.push_back("makeExifViewIPad");
    return std::make_unique<SideMenuView>(frame, "");
  }

  std::vector<std::string> log;
  ui::Rect historyFrame;
  ui::Rect historyBackgroundFrame;
  std::weak_ptr<const void> madePanel;
  std::weak_ptr<const void> madeStrip;
};

// Both kinds of screen answer "PNG", 1 and 90. Only the tablet one is kept, because only the
// tablet sheet is checked.
class EditingRootMenuHistoryExportScreensRecorder : public ExportScreensMaker {
 public:
  std::unique_ptr<ui::ViewController> makeExportViewController(const std::string&, const std::string&,
                                                               NewExportViewControllerDelegate&) override {
    return std::make_unique<EditingRootMenuExportScreenDouble>(m_screenCalls, "PNG", 1, 90);
  }
  std::unique_ptr<ui::ViewController> makeExportViewControllerIPad(const std::string&, const std::string&,
                                                                   NewExportViewControllerDelegate&) override {
    auto screen = std::make_unique<EditingRootMenuExportScreenDouble>(m_screenCalls, "PNG", 1, 90);
    madeIPad = screen.get();
    return screen;
  }
  ui::ViewController* madeIPad = nullptr;

 private:
  // The log every screen made here writes to, which lives as long as the recorder.
  std::vector<std::string> m_screenCalls;
};

class EditingRootMenuHistoryPanels : public EditingRootMenuTest {
 protected:
  void SetUp() override {
    EditingRootMenuTest::SetUp();
    // Both makers are installed after the base SetUp and cleared after the base TearDown.
    HistoryPanelsMaker::install(&panels);
    ExportScreensMaker::install(&screens);
  }
  void TearDown() override {
    EditingRootMenuTest::TearDown();
    HistoryPanelsMaker::install(nullptr);
    ExportScreensMaker::install(nullptr);
  }

  // The bar shows no history button: its tag comes as the tablet bar sends it.
  void pressTopBarButton(int tag) {
    // Where the bar has a view with the tag, it is pressed as a tap would press it.
    if (ui::View* button = rootMenu.getTopToolBar()->viewWithTag(tag)) {
      rootMenu.getTopToolBar()->onToolBarBtnPressed(*button);
      return;
    }
    // Otherwise a button made here carrying the tag is handed to onActionHistoryOpen, the way the
    // tablet bar sends it.
    ui::View changesButton;
    changesButton.setTag(tag);
    rootMenu.onActionHistoryOpen(changesButton);
  }

  void openPhoto() {
    const std::string path = temporaryFile("root-menu-history.jpg");
    writeJpeg(path, 64, 48, 16, 12, 16);
    ASSERT_TRUE(screen->openImageFromURL(path));
    // Waits until the photo has an image provider, then until nothing more is pending.
    ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
    ASSERT_TRUE(pumpUntilIdle());
  }

  EditingRootMenuHistoryPanelsRecorder panels;
  EditingRootMenuHistoryExportScreensRecorder screens;
};

TEST_F(EditingRootMenuHistoryPanels, TheChangesButtonOpensTheHistoryPanelAndASecondPressClosesIt) {
  const ui::Rect root = rootMenu.getParentViewFrame();
  // No photo is open here, so the panel is made with no records.
  pressTopBarButton(TopToolBarView::kChangesTag);
  SideMenuView* panel = rootMenu.getSidePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panels.log, std::vector<std::string>{"makeHistoryViewIPad 0 -1"}) << "no image: no history";
  // The panel starts just off the right edge, at x equal to the root width, below the 44-point
  // bar, 250 wide, and as tall as the rest of the root.
  EXPECT_EQ(panels.historyFrame, ui::Rect(root.size.width, 44, 250, root.size.height - 44));
  // With no main menu to keep clear, the background frame is the panel frame.
  EXPECT_EQ(panels.historyBackgroundFrame, panels.historyFrame) << "no main menu to keep clear";
  EXPECT_EQ(panel->panelType(), TopToolBarView::kChangesTag);
  // The counter stays raised until the slide ends, when it drops back to 0.
  EXPECT_EQ(g_ui_animation_counter, 1) << "the editing view waits while the panel slides";

  mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);
  // After the slide the panel rests 250 points in from the right edge.
  EXPECT_EQ(panel->frame().origin.x, root.size.width - 250) << "resting at the right edge";
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(g_ui_animation_counter, 0);

  pressTopBarButton(TopToolBarView::kChangesTag);
  EXPECT_EQ(g_ui_animation_counter, 1);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
  EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
  // The panel is destroyed, not just hidden.
  EXPECT_TRUE(panels.madePanel.expired()) << "the closed panel left the root view";
  EXPECT_EQ(g_ui_animation_counter, 0);
}

TEST_F(EditingRootMenuHistoryPanels, ClosingThePanelLeavesTheToolOnlyAfterARowWasChosen) {
  openPhoto();
  // Both passes run in the same fixture: the first closes without a revert, the second after one,
  // and each pass picks the removal tool again.
  for (const bool rowChosen : {false, true}) {
    SCOPED_TRACE(rowChosen ? "a row chosen" : "no row chosen");
    choose(EditingRootMenu::KToolRemoval, 0);
    ASSERT_EQ(activeEngineMenu(), 3);
    pressTopBarButton(TopToolBarView::kChangesTag);
    mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);
    // Only in the second pass is the photo reverted to its first state.
    if (rowChosen) rootMenu.revertToHistoryItemFromPanel(0);
    ASSERT_TRUE(pumpUntilIdle());
    pressTopBarButton(TopToolBarView::kChangesTag);
    mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
    if (rowChosen) {
      // After a revert, closing the panel returns the engine to menu 1 and makes both the new and
      // the current tool the idle one.
      EXPECT_EQ(activeEngineMenu(), 1);
      EXPECT_EQ(rootMenu.getNewTool(), EditingRootMenu::KToolIdle);
      EXPECT_EQ(rootMenu.getCurrentToolType(), EditingRootMenu::KToolIdle);
    } else {
      EXPECT_EQ(activeEngineMenu(), 3) << "closing alone keeps the tool";
    }
  }
}

TEST_F(EditingRootMenuHistoryPanels, TheExportButtonSlidesTheHistoryPanelOutBeforeTheScreenIsPresented) {
  // Pushes the editing screen so that the sheet can be presented over the navigation.
  host.pushWorkViewController();
  pressTopBarButton(TopToolBarView::kChangesTag);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);

  pressTopBarButton(TopToolBarView::kExportTag);
  // Export waits for the history panel to slide out before anything is presented.
  EXPECT_EQ(host.navigation.presentedViewController(), nullptr) << "not before the panel is out";
  mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
  EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
  EXPECT_TRUE(panels.madePanel.expired());
  ASSERT_NE(screens.madeIPad, nullptr);
  EXPECT_EQ(host.navigation.presentedViewController(), screens.madeIPad);
  // The tablet screen is presented as a form sheet.
  EXPECT_EQ(screens.madeIPad->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
  // Once presented, the root menu answers with the tablet double's "PNG" and 90.
  EXPECT_EQ(rootMenu.getExportViewIPadFormat(), "PNG");
  EXPECT_EQ(rootMenu.getExportViewIPadHPGQuality(), 90);
  // The counter is back to 0 once the slide out and the presentation are both done.
  EXPECT_EQ(g_ui_animation_counter, 0);
}

TEST_F(EditingRootMenuHistoryPanels, HomeClosesTheSidePanel) {
  pressTopBarButton(TopToolBarView::kChangesTag);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);
  pressTopBarButton(TopToolBarView::kHomeTag);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
  EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
}

TEST_F(EditingRootMenuHistoryPanels, WithoutAMakerTheChangesButtonOpensNothing) {
  // Only the history maker is removed; the export maker stays installed.
  HistoryPanelsMaker::install(nullptr);
  pressTopBarButton(TopToolBarView::kChangesTag);
  EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
  // Nothing is made, so nothing raises the animation counter.
  EXPECT_EQ(g_ui_animation_counter, 0);
}

struct EditingRootMenuHistoryStripCase {
  const char* name;
  ui::Size root;
  // Where the strip rests once it slid in.
  ui::Rect shown;
  // Whether the strip is expected to be told a landscape size, which the double answers by turning
  // into a column.
  bool turnedToLandscape;
};

class EditingRootMenuHistoryStrip : public EditingRootMenuHistoryPanels,
                                    public testing::WithParamInterface<EditingRootMenuHistoryStripCase> {
 protected:
  // A 320 by 480 phone profile at scale 2, held for the fixture's lifetime.
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 480, 2)};
};

TEST_P(EditingRootMenuHistoryStrip, SlidesInAndABackgroundTapAfterARevertLeavesTheToolAndTakesItAway) {
  openPhoto();
  choose(EditingRootMenu::KToolRemoval, 0);
  // Resized after the removal tool is chosen, so the bars slide into place for the new size first.
  screen->view().setFrame(ui::Rect({0, 0}, GetParam().root));
  // The bars' own slides end first.
  mainLoop.advance(1);
  ASSERT_EQ(g_ui_animation_counter, 0);
  // Built from the root menu's own count and active index, so the lines hold whatever the opened
  // photo's history contains.
  const std::vector<std::string> made = {"makeHistoryViewPanel " + std::to_string(rootMenu.getHistoryItemsCount()),
                                         "setActiveItemAtIndex " + std::to_string(rootMenu.getHistoryActiveIndex())};

  rootMenu.showIPhoneHistory();
  HistoryStripPanel* strip = rootMenu.getHistoryStripPanel();
  ASSERT_NE(strip, nullptr);
  // The strip slides in with the counter raised.
  EXPECT_EQ(g_ui_animation_counter, 1);
  mainLoop.advance(EditingRootMenu::KHistoryStripSlideDuration + 0.05);
  // In portrait it sits at (0, 255), 320 by 225; in landscape it is the double's column at (360,
  // 44), 120 by 276.
  EXPECT_EQ(strip->frame(), GetParam().shown);
  std::vector<std::string> expected = made;
  if (GetParam().turnedToLandscape) expected.push_back("updateToLandscapeOrientationWithSize 480x320 44");
  EXPECT_EQ(panels.log, expected);
  EXPECT_EQ(g_ui_animation_counter, 0);

  // Reverting to row 0 and then clearing the log leaves only the calls of the dismissal to check.
  rootMenu.revertToHistoryItemFromPanel(0);
  ASSERT_TRUE(pumpUntilIdle());
  panels.log.clear();
  // A tap on the background removes the strip and its dimming, and after the revert it also leaves
  // the tool.
  rootMenu.onHistoryBgTap();
  mainLoop.advance(EditingRootMenu::KHistoryStripSlideDuration + 0.05);
  ASSERT_TRUE(pumpUntilIdle());
  // The only call the strip hears on its way out is "hideBgView".
  EXPECT_EQ(panels.log, std::vector<std::string>{"hideBgView"});
  EXPECT_EQ(rootMenu.getHistoryStripPanel(), nullptr);
  EXPECT_TRUE(panels.madeStrip.expired());
  EXPECT_EQ(activeEngineMenu(), 1);
  EXPECT_EQ(rootMenu.getCurrentToolType(), EditingRootMenu::KToolIdle);
}

// Worked out: Portrait gives (0, 255, 320, 225) and Landscape gives (360, 44, 120, 276), matching
// the double's 120-wide column under the 44-point bar.
INSTANTIATE_TEST_SUITE_P(
    Orientations, EditingRootMenuHistoryStrip,
    testing::Values(EditingRootMenuHistoryStripCase{"Portrait", {320, 480}, ui::Rect(0, 480 - 225, 320, 225), false},
                    EditingRootMenuHistoryStripCase{
                        "Landscape", {480, 320}, ui::Rect(480 - 120, 44, 120, 320 - 44), true}),
    [](const testing::TestParamInfo<EditingRootMenuHistoryStripCase>& info) { return info.param.name; });

// The top bar sends no tag for the EXIF sample panel; the root menu takes it as the tablet bar would.
constexpr int kEditingRootMenuHistoryExifTag = 4007;

// The program's own panels over a tablet screen large enough to show every row.
class EditingRootMenuHistoryPanelsOverTheEditor : public EditingRootMenuHistoryPanels {
 protected:
  void SetUp() override {
    EditingRootMenuHistoryPanels::SetUp();
    // Replaces the base fixture's recorder, so panels.log stays empty in these tests; the base
    // TearDown clears the maker.
    HistoryPanelsMaker::install(&MendoraHistoryPanelsMaker::shared());
  }

  // The navigation controller's window grown to the device's screen, each view from it down to
  // the editing screen's filling the rest of its superview below its own origin.
  void fitTheWindowToTheScreen() {
    // The chain runs from the editing screen's view up to the outermost view, so chain.back() is
    // the window.
    std::vector<ui::View*> chain;
    for (ui::View* view = &screen->view(); view != nullptr; view = view->superview()) chain.push_back(view);
    // Only the outermost view takes windowSize outright.
    chain.back()->setFrame(ui::Rect({0, 0}, windowSize));
    // Visits the views from just below the window down to the editing screen's view. Each one
    // keeps its origin and fills the rest of its parent, for example 1024 by 748 at (0, 20) inside
    // 1024 by 768. With a single view in the chain the loop does not run.
    for (size_t i = chain.size() - 1; i-- > 0;) {
      const ui::Size outer = chain[i + 1]->bounds().size;
      const ui::Point origin = chain[i]->frame().origin;
      chain[i]->setFrame(ui::Rect(origin, {outer.width - origin.x, outer.height - origin.y}));
    }
    // Lays out once, from the outermost view down.
    chain.back()->layoutIfNeeded();
  }

  // Opens the photo (a dark square on smooth colours) and removes the square in three strokes,
  // one removal each; remembers the screen before and after.
  void openPhotoAndRemoveTheSquareThrice() {
    openPhoto();
    fitTheWindowToTheScreen();
    // Half a second lets the opened photo render before it is captured as the original.
    mainLoop.advance(0.5);
    original = screenPixels();
    const int statesBeforeRemovals = rootMenu.getHistoryItemsCount();
    choose(EditingRootMenu::KToolRemoval, 0);
    ASSERT_EQ(activeEngineMenu(), KMenuRemoval);
    // Tool and brush are set inside the retouch view's scope, as every engine call here is made: a
    // brush 40 wide.
    screen->retouchView()->performInScope([] {
      getPhotoEditor()->doAction(retouch_codes::KActionSetEditTool, KEditToolBrush, 0);
      getPhotoEditor()->doAction(retouch_codes::KActionSetBrushSize, 40, 0);
    });
    ASSERT_TRUE(pumpUntilIdle());
    // Three horizontal strokes, at photo rows 20, 14 and 26, each with 13 points from column 12 to
    // column 36.
    for (const float photoY : {20.f, 14.f, 26.f}) {
      std::vector<vect2<float>> points;
      for (float photoX = 12; photoX <= 36; photoX += 2) points.push_back(onScreen(photoX, photoY));
      stroke(points);
      ASSERT_TRUE(pumpUntilIdle());
      // Each processImage must add exactly one state; the wait ends only when the count reaches
      // the number taken before it.
      const int expected = rootMenu.getHistoryItemsCount() + 1;
      rootMenu.processImage();
      ASSERT_TRUE(pumpUntil([&] { return rootMenu.getHistoryItemsCount() == expected; }));
      ASSERT_TRUE(pumpUntilIdle());
    }
    ASSERT_EQ(rootMenu.getHistoryItemsCount(), statesBeforeRemovals + 3);
    mainLoop.advance(0.5);
    // A byte difference above 60 from the original shows that the removals changed what is on
    // screen.
    ASSERT_GT(largestDifference(original, screenPixels()), 60) << "the removals changed the photo";
  }

  vect2<float> onScreen(float x, float y) {
    vect2<float> point;
    // The editor maps photo coordinates to screen coordinates, again inside the view's scope.
    screen->retouchView()->performInScope([&] { point = getPhotoEditor()->imageToScreen(x, y); });
    return point;
  }
  // One finger along the points, a frame apart.
  void stroke(const std::vector<vect2<float>>& points) {
    // Touch 1 at integer coordinates, time-stamped with the virtual clock, then one sixtieth of a
    // second passes before the next touch.
    auto touch = [&](vect2<float> p, EGLTouchType type) {
      screen->retouchView()->touchModel(1, static_cast<int>(p.x), static_cast<int>(p.y), type, mainLoop.clock.now());
      mainLoop.advance(1.0 / 60);
    };
    touch(points.front(), KTouchBegan);
    for (size_t i = 1; i < points.size(); ++i) touch(points[i], KTouchMoved);
    // The last point is sent twice, once as a move and once as the end.
    touch(points.back(), KTouchEnded);
  }
  // The editing view's last frame.
  std::vector<uint8_t> screenPixels() {
    // An EXPECT rather than an ASSERT, because this helper returns a value.
    EXPECT_TRUE(pumpUntilIdle());
    OpenGLRetouchView& view = *screen->retouchView();
    OpenGLRetouchView::Scope scope = view.tryScope();
    EXPECT_TRUE(scope);
    // Read while the scope is held, with backingWidth as the row width.
    return mendora_test::readTexture(view.framebufferTexture(), view.backingWidth());
  }
  // The largest absolute byte difference over the common length; the int arithmetic keeps 10 minus
  // 200 at -190, so the result is 190. A size mismatch is reported as a failure as well.
  static int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    EXPECT_EQ(a.size(), b.size());
    int largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
  }
  // A person's tap at a point of the root menu's view, delivered through the window that holds
  // the editing screen.
  void tap(ui::Point at) {
    // The outermost superview stands for the window.
    ui::View* window = &screen->view();
    while (window->superview() != nullptr) window = window->superview();
    // The tap point, given in the root menu's view, is converted into the window's coordinates.
    const ui::Point inWindow = screen->view().convertPoint(at, window);
    // Touch 0 goes down and comes up 0.05 seconds apart, then 0.05 more seconds let the tap be
    // handled.
    ui::TouchDispatcher dispatcher(*window);
    dispatcher.touchBegan(0, inWindow, mainLoop.clock.now());
    mainLoop.advance(0.05);
    dispatcher.touchEnded(0, inWindow, mainLoop.clock.now());
    mainLoop.advance(0.05);
  }
  // Each state's row shows what the engine keeps of it: the opened photo's thumbnail, with its dark
  // square, for the first state; the engine keeps no thumbnail of an edit, so those rows keep
  // their place with an empty opaque square.
  void expectTheStatesThumbnails(ui::TableView& table) {
    const int states = rootMenu.getHistoryItemsCount();
    // One row per state plus a final end row.
    ASSERT_EQ(table.numberOfRows(0), states + 1) << "the states and the end row";
    const std::vector<HistoryItemRecord> records = rootMenu.getHistoryItems();
    ASSERT_EQ(int(records.size()), states);
    for (int row = 0; row < states; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      ui::TableViewCell* cell = table.cellForRow({0, row});
      ASSERT_NE(cell, nullptr);
      const auto thumbnails = historyviewtest::addedViewsOfType<ui::ImageView>(*cell);
      ASSERT_FALSE(thumbnails.empty());
      ASSERT_NE(thumbnails.front()->image(), nullptr);
      const platform::PlatformImage& picture = *thumbnails.front()->image()->picture();
      // Four bytes per pixel, with index 3 checked as the alpha.
      const std::array<uint8_t, 4> corner = picture.pixel(2, 2);
      // The square's centre is photo pixel (24, 20); the crop spans the photo's columns 8 to 56.
      const std::array<uint8_t, 4> centre = picture.pixel(picture.width() * (24 - 8) / 48, picture.height() * 20 / 48);
      EXPECT_EQ(corner[3], 255);
      if (row == 0) {
        ASSERT_NE(records[row].picture, nullptr);
        // Row 0's picture keeps the photo's blue corner and its dark square, whose three channels
        // sum to less than 180.
        EXPECT_GT(corner[2], 100) << "the photo's blue around the square";
        EXPECT_LT(centre[0] + centre[1] + centre[2], 3 * 60) << "the dark square";
      } else {
        EXPECT_EQ(records[row].picture, nullptr);
        // A row without a picture is uniform, so its corner equals its centre.
        EXPECT_EQ(corner, centre) << "empty";
      }
    }
  }

  // A 1024 by 768 tablet at scale 1; windowSize matches it.
  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 1)};
  // Read by fitTheWindowToTheScreen; the phone fixture sets it from its case in its constructor.
  ui::Size windowSize{1024, 768};
  // The screen with the photo as opened.
  std::vector<uint8_t> original;
};

TEST_F(EditingRootMenuHistoryPanelsOverTheEditor, TheTabletPanelListsTheStatesAndItsFirstRowRevertsThePhoto) {
  openPhotoAndRemoveTheSquareThrice();
  mainLoop.advance(1);
  // Baselines for the counter and the subview count, so the end of the test can check that nothing
  // was left behind.
  const int counterBefore = g_ui_animation_counter;
  const size_t viewsBefore = screen->view().subviews().size();

  pressTopBarButton(TopToolBarView::kChangesTag);
  // The cast checks that the program's own maker built a HistoryViewIPad.
  auto* panel = dynamic_cast<HistoryViewIPad*>(rootMenu.getSidePanel());
  ASSERT_NE(panel, nullptr);
  const std::weak_ptr<const void> panelLifetime = panel->lifetime();
  mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);
  // Laid out before the table's cells are read.
  screen->view().layoutIfNeeded();
  expectTheStatesThumbnails(HistoryViewIPadTestApi(*panel).table());

  // The first row, below the panel's title.
  tap({panel->frame().minX() + 60, panel->frame().minY() + HistoryViewIPad::KTitleHeight + 50});
  // Waits out the marker's move after the tap before looking at the photo.
  mainLoop.advance(HistoryViewIPad::KDotMoveDuration + 0.05);
  ASSERT_TRUE(pumpUntilIdle());
  mainLoop.advance(0.5);
  // Within 2 of the original in every byte.
  EXPECT_LE(largestDifference(screenPixels(), original), 2) << "the photo as opened";
  EXPECT_EQ(rootMenu.getSidePanel(), panel) << "a revert leaves the panel open";

  pressTopBarButton(TopToolBarView::kChangesTag);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
  EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
  EXPECT_TRUE(panelLifetime.expired());
  EXPECT_EQ(screen->view().subviews().size(), viewsBefore) << "nothing left behind";
  EXPECT_EQ(activeEngineMenu(), KMenuDesktop);
  // Passes for either 0 or -1.
  EXPECT_LE(rootMenu.getHistoryActiveIndex(), 0) << "the first state is current (-1 marks it)";
  EXPECT_EQ(rootMenu.getCurrentToolType(), EditingRootMenu::KToolIdle);
  // The counter returns to its baseline, so every raise during the test was matched by a drop.
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

// The label texts of a row's views.
std::vector<std::string> editingRootMenuHistoryRowTexts(const ui::View& content) {
  // Depth first: each label's text comes before the texts of the views inside it, and every
  // descendant is visited.
  std::vector<std::string> texts;
  for (const auto& view : content.subviews()) {
    if (auto* label = dynamic_cast<const ui::Label*>(view.get())) texts.push_back(label->text());
    for (const std::string& inner : editingRootMenuHistoryRowTexts(*view)) texts.push_back(inner);
  }
  return texts;
}

TEST_F(EditingRootMenuHistoryPanelsOverTheEditor, TheExifSamplePanelGivesWayToTheHistoryPanelWhichThenCloses) {
  // No photo is opened, so the EXIF panel shows its sample rows.
  mainLoop.advance(1);
  const int counterBefore = g_ui_animation_counter;
  const size_t viewsBefore = screen->view().subviews().size();
  rootMenu.onTopToolbarBtnsPressediPad(kEditingRootMenuHistoryExifTag);
  auto* exif = dynamic_cast<ExifViewIPad*>(rootMenu.getSidePanel());
  ASSERT_NE(exif, nullptr);
  const std::weak_ptr<const void> exifLifetime = exif->lifetime();
  mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);
  screen->view().layoutIfNeeded();
  EXPECT_EQ(exif->frame().maxX(), rootMenu.getParentViewFrame().size.width) << "resting at the right edge";
  ui::TableView* table = nullptr;
  // Keeps the first table among the panel's direct subviews only.
  for (const auto& view : exif->subviews()) table = table ? table : dynamic_cast<ui::TableView*>(view.get());
  ASSERT_NE(table, nullptr);
  // Compared exactly, so these texts must match the panel's letter for letter, odd spellings
  // included.
  const std::vector<std::vector<std::string>> rows = {{"Camera 40D", "Lens:\nCanon 85mm 1.8f"},
                                                      {"Rsolution", "2000/5200 px"},
                                                      {"Aperture", "8.0"},
                                                      {"Exposure", "+1", "1/3"},
                                                      {"Focal lenght", "85", "mm"}};
  ASSERT_EQ(table->numberOfRows(0), int(rows.size()));
  for (int row = 0; row < int(rows.size()); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    ui::TableViewCell* cell = table->cellForRow({0, row});
    ASSERT_NE(cell, nullptr);
    const std::vector<std::string> texts = editingRootMenuHistoryRowTexts(cell->contentView());
    // Each expected text must appear somewhere among the row's labels; other texts may be there
    // too.
    for (const std::string& text : rows[row]) EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }

  // With the EXIF panel open, Changes slides it out and then slides the history panel in.
  pressTopBarButton(TopToolBarView::kChangesTag);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
  EXPECT_TRUE(exifLifetime.expired()) << "the EXIF panel left the root view";
  // Midway, the counter is one above the baseline: a single raise covers both slides.
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1) << "one raise spans both slides";
  mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);
  auto* history = dynamic_cast<HistoryViewIPad*>(rootMenu.getSidePanel());
  ASSERT_NE(history, nullptr);
  // The history panel rests at the right edge as well.
  EXPECT_EQ(history->frame().maxX(), rootMenu.getParentViewFrame().size.width);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);

  pressTopBarButton(TopToolBarView::kChangesTag);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
  EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
  // After the history panel closes, the root view holds the same number of subviews as before.
  EXPECT_EQ(screen->view().subviews().size(), viewsBefore) << "nothing left behind";
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

struct EditingRootMenuHistoryStripOverTheEditorCase {
  const char* name;
  ui::Size window;
};

// A phone: the strip of the program's own panel over the bottom of the screen in portrait, a
// column at the right edge under the top bar in landscape.
class EditingRootMenuHistoryStripOverTheEditor
    : public EditingRootMenuHistoryPanelsOverTheEditor,
      public testing::WithParamInterface<EditingRootMenuHistoryStripOverTheEditorCase> {
 protected:
  // GetParam is available in the constructor, so windowSize is set before SetUp and before any
  // fitting.
  EditingRootMenuHistoryStripOverTheEditor() { windowSize = GetParam().window; }

  // A phone profile at scale 1, constructed after the base fixture's tablet profile.
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 480, 1)};
};

TEST_P(EditingRootMenuHistoryStripOverTheEditor, ListsTheStatesAndAFirstThumbnailTappedRevertsThePhoto) {
  openPhotoAndRemoveTheSquareThrice();
  mainLoop.advance(1);
  const int counterBefore = g_ui_animation_counter;
  const size_t viewsBefore = screen->view().subviews().size();

  rootMenu.showIPhoneHistory();
  auto* strip = dynamic_cast<HistoryViewPanel*>(rootMenu.getHistoryStripPanel());
  ASSERT_NE(strip, nullptr);
  const std::weak_ptr<const void> stripLifetime = strip->lifetime();
  // The strip must have its dimming view; its lifetime is kept to check that it goes too.
  ASSERT_NE(HistoryViewPanelTestApi(*strip).bgView(), nullptr);
  const std::weak_ptr<const void> dimmingLifetime = HistoryViewPanelTestApi(*strip).bgView()->lifetime();
  mainLoop.advance(EditingRootMenu::KHistoryStripSlideDuration + 0.05);
  screen->view().layoutIfNeeded();
  const ui::Size root = rootMenu.getParentViewFrame().size;
  const bool landscape = root.width > root.height;
  // The landscape column is a share of the root's height.
  const double column = float(root.height) * HistoryViewPanel::KLandscapeWidthShare;
  // Landscape: a column at the right edge under the 44-point bar. Portrait: 225 tall across the
  // bottom, for example (0, 255, 320, 225) at 320 by 480.
  ASSERT_EQ(strip->frame(), landscape ? ui::Rect(root.width - column, 44, column, root.height - 44)
                                      : ui::Rect(0, root.height - 225, root.width, 225));
  const ui::Rect shown = strip->frame();
  CustomHistoryTableView& list = HistoryViewPanelTestApi(*strip).list();
  expectTheStatesThumbnails(CustomHistoryTableViewTestApi(list).table());
  // The list marks the state the root menu reports as current.
  EXPECT_EQ(list.selectedItem(), rootMenu.getHistoryActiveIndex()) << "the current state marked";

  // The first thumbnail: below the title strip in portrait, at the column's top in landscape.
  tap(landscape ? ui::Point{shown.minX() + 30, shown.minY() + 30}
                : ui::Point{40, shown.minY() + HistoryViewPanel::titleHeight() + 40});
  ASSERT_TRUE(pumpUntilIdle());
  mainLoop.advance(0.5);
  // The tapped first thumbnail becomes the selected item.
  EXPECT_EQ(list.selectedItem(), 0);
  EXPECT_LE(largestDifference(screenPixels(), original), 2) << "the photo as opened";

  // The dimming view beside the strip.
  tap(landscape ? ui::Point{shown.minX() / 2, root.height / 2} : ui::Point{root.width / 2, (44 + shown.minY()) / 2});
  // Waits out the strip's slide after the tap on the dimming view.
  mainLoop.advance(EditingRootMenu::KHistoryStripSlideDuration + 0.05);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(rootMenu.getHistoryStripPanel(), nullptr);
  EXPECT_TRUE(stripLifetime.expired());
  // The dimming view is destroyed along with the strip.
  EXPECT_TRUE(dimmingLifetime.expired());
  EXPECT_EQ(screen->view().subviews().size(), viewsBefore) << "nothing left behind";
  EXPECT_EQ(activeEngineMenu(), KMenuDesktop);
  EXPECT_LE(rootMenu.getHistoryActiveIndex(), 0) << "the first state is current (-1 marks it)";
  EXPECT_EQ(rootMenu.getCurrentToolType(), EditingRootMenu::KToolIdle);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

// Each case's window size feeds windowSize, and the root's shape decides which strip layout is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Orientations, EditingRootMenuHistoryStripOverTheEditor,
    testing::Values(EditingRootMenuHistoryStripOverTheEditorCase{"Portrait", {320, 480}},
                    EditingRootMenuHistoryStripOverTheEditorCase{"Landscape", {480, 320}}),
    [](const testing::TestParamInfo<EditingRootMenuHistoryStripOverTheEditorCase>& info) { return info.param.name; });

}  // namespace
}  // namespace editing_root_menu_test
