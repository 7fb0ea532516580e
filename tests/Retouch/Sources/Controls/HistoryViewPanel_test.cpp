// The phone's history panel and its list: rows and time line for 0, 1 and 3 states in both
// layouts, titles, square thumbnails, records without a picture, the portrait and landscape
// geometry on both phone sizes, taps on states and on the end row, the dimming view and the swipe.
#include "Retouch/Sources/Controls/HistoryViewPanel.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/Retouch/Sources/Controls/HistoryViewTestApi.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using historyviewtest::imageViewsNamed;

// Phone points for the 4-inch size in portrait, and the toolbar height the panel leaves free in
// landscape.
constexpr double KHistoryViewPhoneWidth = 320, KHistoryViewPhoneHeight = 568, KHistoryViewToolbar = 44;

// A phone in portrait with the panel as the root menu places it over the bottom of the screen.
class HistoryViewPanelTest : public ::testing::Test {
 protected:
  // Sized by panelHeight() and pinned to the bottom: on the 4-inch phone the 225-tall panel starts
  // at y 568 − 225 = 343.
  HistoryViewPanel& open(int count, ui::Size screen = {KHistoryViewPhoneWidth, KHistoryViewPhoneHeight}) {
    host.setFrame({{0, 0}, screen});
    const double height = HistoryViewPanel::panelHeight();
    auto made = std::make_unique<HistoryViewPanel>(ui::Rect{0, screen.height - height, screen.width, height},
                                                   historyviewtest::records(count), host);
    panel = static_cast<HistoryViewPanel*>(host.addSubview(std::move(made)));
    host.layoutIfNeeded();
    return *panel;
  }
  CustomHistoryTableView& list() { return HistoryViewPanelTestApi(*panel).list(); }
  ui::TableView& table() { return CustomHistoryTableViewTestApi(list()).table(); }
  ui::View& content(int row) {
    ui::TableViewCell* cell = table().cellForRow({0, row});
    EXPECT_TRUE(cell) << "row " << row << " in view";
    return cell->contentView();
  }
  void tap(ui::Point at) {
    dispatcher.touchBegan(0, at, runLoop.clock.now());
    runLoop.advance(0.05);
    dispatcher.touchEnded(0, at, runLoop.clock.now());
    runLoop.advance(0.05);
  }
  std::vector<std::string> calls() const { return rootMenu.calls(); }

  // Built before the host and panel, so the sizes derived from the device are those of the 4-inch
  // phone at scale 2.
  SysInfoTestApi::ScopedProfile phone{
      SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, KHistoryViewPhoneWidth, KHistoryViewPhoneHeight, 2)};
  testsupport::VirtualMainRunLoop runLoop{1.0};
  ui::View host{ui::Rect{0, 0, KHistoryViewPhoneWidth, KHistoryViewPhoneHeight}};
  ui::TouchDispatcher dispatcher{host};
  // Records the root-menu calls the panel makes as strings. Its toolbar is placed in the host,
  // which the dimming test relies on.
  historyviewtest::RecordingRootMenu rootMenu{host, KHistoryViewToolbar};
  HistoryViewPanel* panel = nullptr;
};

// The bubble's row, or -1.
int historyViewBubbleRow(ui::TableView& table) {
  // Checks every row that has a cell. A second visible bubble fails the test, and no visible
  // bubble gives -1.
  int shown = -1;
  for (int row = 0; row < table.numberOfRows(0); ++row) {
    ui::TableViewCell* cell = table.cellForRow({0, row});
    if (!cell) continue;
    for (ui::ImageView* bubble : imageViewsNamed(cell->contentView(), "history_time_bubble")) {
      if (!bubble->isHidden()) {
        EXPECT_EQ(shown, -1) << "one bubble";
        shown = row;
      }
    }
  }
  return shown;
}

TEST_F(HistoryViewPanelTest, EachStateHasACircleOnTheLineWhichStartsAtTheFirstAndEndsInAnArrow) {
  struct Case {
    int states;
    bool landscape;
  };
  for (const Case& c : std::vector<Case>{{0, false}, {1, false}, {3, false}, {0, true}, {1, true}, {3, true}}) {
    SCOPED_TRACE(std::to_string(c.states) + (c.landscape ? " states, landscape" : " states, portrait"));
    open(c.states);
    // Landscape is passed the swapped size, 568 × 320, together with the toolbar height to stay
    // below.
    if (c.landscape) panel->updateToLandscapeOrientationWithSize({KHistoryViewPhoneHeight, KHistoryViewPhoneWidth}, KHistoryViewToolbar);
    panel->setActiveItemAtIndex(-1);
    ASSERT_EQ(table().numberOfRows(0), c.states + 1) << "the states and the end row";
    EXPECT_EQ(historyViewBubbleRow(table()), 0) << "-1 marks the first";
    const double listWidth = list().bounds().size.width;
    for (int row = 0; row <= c.states; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      ui::View& rowContent = content(row);
      // The last row counts as the end row only when a state comes before it. With no states the
      // single row keeps its circle and line and gets no arrow.
      const bool endRow = row == c.states && row > 0;
      const auto circles = imageViewsNamed(rowContent, "history_time_circle");
      const auto lines = imageViewsNamed(rowContent, "history_time_line");
      ASSERT_EQ(circles.size(), 1u);
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(circles[0]->isHidden(), endRow);
      // The incoming line exists in every row but is transparent in row 0, so nothing runs into
      // the first circle. The outgoing line hides on the end row.
      EXPECT_EQ(lines[0]->alpha(), row == 0 ? 0 : 1) << "no line before the first circle";
      EXPECT_EQ(lines[1]->isHidden(), endRow);
      const auto arrows = imageViewsNamed(rowContent, "history_time_arrow");
      EXPECT_EQ(arrows.size(), endRow ? 1u : 0u);
      // One thumbnail button per state; the end row has none.
      EXPECT_EQ(historyviewtest::addedViewsOfType<ui::Button>(*table().cellForRow({0, row})).size(), row < c.states ? 1u : 0u)
          << "a thumbnail per state";
      const ui::Rect circle = circles[0]->frame();
      if (!c.landscape) {
        // In portrait the circle is centred in the item width and sits 25 above the list's bottom,
        // both floored to whole points.
        const double t = CustomHistoryTableView::portraitItemSize();
        EXPECT_EQ(circle.minX(), std::floor((t - circle.size.width) / 2)) << "centred in the row";
        EXPECT_EQ(circle.minY(), std::floor(list().bounds().size.height - 25));
        EXPECT_EQ(lines[0]->frame().maxX(), circle.minX()) << "the line runs into the circle";
        EXPECT_EQ(lines[1]->frame().minX(), circle.maxX());
        if (endRow) {
          EXPECT_EQ(arrows[0]->frame().minX(), circle.minX()) << "where the next circle would begin";
        }
      } else {
        // In landscape the circle's left edge is listWidth / 5.5 in from the right. On the 4-inch
        // phone the list is about 176 wide, so the floor of 176 − 32 gives 144.
        EXPECT_EQ(circle.minX(), std::floor(listWidth - listWidth / 5.5)) << "a column near the right edge";
        EXPECT_EQ(lines[0]->frame().maxY(), circle.minY()) << "the line runs down into the circle";
        EXPECT_EQ(lines[0]->frame().minX(), circle.minX());
        const ui::Color stripe = ui::Color::black().withAlpha(0.2);
        const ui::Color shade = table().cellForRow({0, row})->backgroundView()->backgroundColor();
        // Odd rows and the end row get the black stripe at 0.2 alpha, while even rows stay clear.
        EXPECT_EQ(shade, row % 2 == 1 || endRow ? stripe : ui::Color::clear()) << "zebra rows, the end row shaded";
        if (endRow) {
          EXPECT_EQ(arrows[0]->frame().minY(), lines[0]->frame().maxY()) << "just below the line";
        }
      }
    }
    // Removed so the next case opens a fresh panel.
    host.subviews().back()->removeFromSuperview();
  }
}

TEST(CustomHistoryTableView, ARowShowsTheTitleUpToItsFirstTabUnlessThatPartIsASingleSpace) {
  struct Case {
    const char* title;
    const char* shown;
  };
  // The part before the first tab is shown, unless that part is a single space, in which case the
  // whole title stays. A leading tab leaves nothing.
  for (const Case& c : std::vector<Case>{{"Removal\tbrush 30", "Removal"},
                                         {" \tdetails follow", " \tdetails follow"},
                                         {"No tab at all", "No tab at all"},
                                         {"Two\ttabs\there", "Two"},
                                         {"\tbehind a leading tab", ""},
                                         {"", ""}}) {
    EXPECT_EQ(CustomHistoryTableView::shownTitle(c.title), c.shown) << '"' << c.title << '"';
  }
}

TEST(CustomHistoryTableView, ALandscapePictureBecomesItsCentralSquareAndAMissingOneAnOpaqueEmptySquare) {
  testsupport::VirtualMainRunLoop runLoop;
  const double scale = ui::Screen::mainScreen().scale();
  // 40 x 30: 5 white columns at each end around a green middle, which the 30 x 30 square keeps.
  const ui::ImagePtr wide = historyviewtest::picture(40, 30, 5, ui::Color::rgb(0, 200, 0), ui::Color::white());
  // 30 x 40 standing: the same cut from top and bottom.
  const ui::ImagePtr tall = historyviewtest::picture(30, 40, 5, ui::Color::rgb(0, 200, 0), ui::Color::white());
  for (const ui::ImagePtr& source : {wide, tall}) {
    // The square comes back in points, 60 × 60, with 60 × scale pixels on a side.
    const ui::ImagePtr square = CustomHistoryTableView::squareImageFromImage(source.get(), 60);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->size(), (ui::Size{60, 60}));
    EXPECT_EQ(square->pixelWidth(), int(60 * scale));
    // A few pixels in from the corners: where the picture ends, scaling blends its edge.
    const int first = 3, last = square->pixelWidth() - 4;
    for (auto [x, y] : {std::pair{first, first}, {last, first}, {first, last}, {last, last}, {last / 2, last / 2}}) {
      const auto pixel = square->picture()->pixel(x, y);
      // Red 0 with green near 200 and full alpha means only the green middle remains. White would
      // read 255 in every channel.
      EXPECT_EQ(pixel[0], 0) << x << "," << y << ": no white end shows";
      EXPECT_NEAR(pixel[1], 200, 2) << x << "," << y;
      EXPECT_EQ(pixel[3], 255) << x << "," << y;
    }
  }
  // A null source still gives a square of the requested size, filled opaque black.
  const ui::ImagePtr empty = CustomHistoryTableView::squareImageFromImage(nullptr, 80);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->size(), (ui::Size{80, 80}));
  EXPECT_EQ(empty->picture()->pixel(10, 10), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

TEST_F(HistoryViewPanelTest, AStateWithoutAPictureOrTitleKeepsItsPlaceAsAnEmptySquare) {
  host.setFrame({0, 0, KHistoryViewPhoneWidth, KHistoryViewPhoneHeight});
  std::vector<HistoryItemRecord> items = historyviewtest::records(3);
  // A default record has neither picture nor title. It is built by hand here because open() makes
  // its records from a count.
  items[1] = HistoryItemRecord{};
  const double height = HistoryViewPanel::panelHeight();
  panel = static_cast<HistoryViewPanel*>(host.addSubview(std::make_unique<HistoryViewPanel>(
      ui::Rect{0, KHistoryViewPhoneHeight - height, KHistoryViewPhoneWidth, height}, std::move(items), host)));
  host.layoutIfNeeded();
  ASSERT_EQ(table().numberOfRows(0), 4);
  ui::TableViewCell& empty = *table().cellForRow({0, 1});
  const auto thumbnails = historyviewtest::addedViewsOfType<ui::ImageView>(empty);
  ASSERT_FALSE(thumbnails.empty());
  ASSERT_TRUE(thumbnails.front()->image());
  // 80 is the 4-inch item size, so the empty square fills the same place a thumbnail would.
  EXPECT_EQ(thumbnails.front()->image()->size(), (ui::Size{80, 80}));
  EXPECT_EQ(thumbnails.front()->image()->picture()->pixel(4, 4), (std::array<uint8_t, 4>{0, 0, 0, 255}));
  const auto labels = historyviewtest::addedViewsOfType<ui::Label>(empty);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels.front()->text(), "");

  // Tapping the third state's thumbnail still reverts to history index 2.
  tap({2.5 * 80, KHistoryViewPhoneHeight - height + 55 + 40});
  // x 2.5 × 80 = 200 is the middle of the third item, and y is 55 below the panel top plus 40. The
  // empty record before it does not shift the index.
  EXPECT_EQ(calls(), std::vector<std::string>{"revertToHistoryItemFromPanel:2"});
}

TEST_F(HistoryViewPanelTest, TappingAStateRevertsToItAndMovesTheBubbleTheEndRowDoesNothing) {
  open(3);
  panel->setActiveItemAtIndex(2);
  // The rows' top edge is 343 + 55 = 398 on the 4-inch phone.
  const double top = KHistoryViewPhoneHeight - HistoryViewPanel::panelHeight() + HistoryViewPanel::titleHeight();
  tap({80 + 40, top + 40});  // the second state's thumbnail
  EXPECT_EQ(historyViewBubbleRow(table()), 1);
  // Row 2 spans x 160 to 240 and the whole 170-point height below the title, so a tap low in it
  // still selects it.
  tap({2 * 80 + 40, top + 120});  // below the third thumbnail, on its row
  EXPECT_EQ(historyViewBubbleRow(table()), 2);
  // The end row starts at x 240. Taps there leave the bubble on row 2 and add no call.
  tap({3 * 80 + 40, top + 40});  // the end row
  tap({3 * 80 + 40, top + 150});
  EXPECT_EQ(historyViewBubbleRow(table()), 2);
  tap({0 * 80 + 40, top + 40});
  EXPECT_EQ(historyViewBubbleRow(table()), 0);
  // Only the three taps on states are recorded; setActiveItemAtIndex(2) itself sent nothing.
  EXPECT_EQ(calls(), (std::vector<std::string>{"revertToHistoryItemFromPanel:1", "revertToHistoryItemFromPanel:2",
                                               "revertToHistoryItemFromPanel:0"}));
}

TEST_F(HistoryViewPanelTest, APortraitStripAndALandscapeColumnOnBothPhoneSizes) {
  struct Case {
    const char* name;
    double width, height, scale;
    double item, panel, title, lineInset;
  };
  // Per size: item width, panel height, title height, and the circle's inset from the list's
  // bottom.
  for (const Case& c : std::vector<Case>{{"4-inch", 320, 568, 2, 80, 225, 55, 25}, {"5.5-inch", 414, 736, 3, 62, 175, 42, 19}}) {
    SCOPED_TRACE(c.name);
    // Overrides the fixture's profile for this iteration only, so the static sizes below follow
    // the case.
    SysInfoTestApi::ScopedProfile device(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, c.width, c.height, c.scale));
    EXPECT_EQ(CustomHistoryTableView::portraitItemSize(), c.item);
    EXPECT_EQ(HistoryViewPanel::panelHeight(), c.panel);
    EXPECT_EQ(HistoryViewPanel::titleHeight(), c.title);
    open(3, {c.width, c.height});
    ui::View& title = HistoryViewPanelTestApi(*panel).titleView();

    panel->updateToLandscapeOrientationWithSize({c.height, c.width}, KHistoryViewToolbar);
    // The column is 0.55 of the short side, worked in float: 320 gives about 176 and 414 about
    // 227.7.
    const double column = double(float(c.width) * 0.55f);
    // The column hugs the right edge below the toolbar. On the 4-inch phone it sits at x 568 − 176
    // = 392 and is 320 − 44 = 276 tall.
    EXPECT_EQ(panel->frame(), (ui::Rect{c.height - column, KHistoryViewToolbar, column, c.width - KHistoryViewToolbar}));
    EXPECT_EQ(list().frame(), (ui::Rect{0, 0, column, c.width - KHistoryViewToolbar}));
    EXPECT_TRUE(title.isHidden());
    EXPECT_FALSE(list().isPortrait());
    EXPECT_TRUE(CustomHistoryTableViewTestApi(list()).backdrop().isHidden());
    EXPECT_TRUE(table().transform().isIdentity()) << "rows run down";
    // Landscape rows run down, 60 tall each, so row 1 starts at y 60.
    EXPECT_EQ(table().rectForRow({0, 1}), (ui::Rect{0, 60, column, 60}));

    panel->updateToPortraitOrientationWithSize({c.width, c.height});
    EXPECT_EQ(panel->frame(), (ui::Rect{0, c.height - c.panel, c.width, c.panel}));
    EXPECT_EQ(list().frame(), (ui::Rect{0, c.title, c.width, c.panel - c.title}));
    EXPECT_FALSE(title.isHidden());
    EXPECT_FALSE(CustomHistoryTableViewTestApi(list()).backdrop().isHidden());
    ASSERT_TRUE(table().cellForRow({0, 1}));
    // The second row's content origin, in panel coordinates, lands one item to the right and just
    // below the title.
    const ui::Point secondRow = table().cellForRow({0, 1})->contentView().convertPoint({0, 0}, panel);
    EXPECT_NEAR(secondRow.x, c.item, 1e-9) << "rows run left to right, each an item wide";
    EXPECT_NEAR(secondRow.y, c.title, 1e-9);
    EXPECT_EQ(table().cellForRow({0, 1})->bounds().size, (ui::Size{c.item, c.panel - c.title}));
    const auto circles = imageViewsNamed(content(1), "history_time_circle");
    ASSERT_EQ(circles.size(), 1u);
    // On the 4-inch phone this is 225 − 55 − 25 = 145; on the 5.5-inch phone it is 175 − 42 − 19 =
    // 114.
    EXPECT_EQ(circles[0]->frame().minY(), std::floor(c.panel - c.title - c.lineInset)) << "the time line above the bottom edge";
    host.subviews().back()->removeFromSuperview();
  }
}

TEST_F(HistoryViewPanelTest, ItsDimmingViewLiesJustBelowTheToolbarAndATapOnItOrASwipeDownClosesThePanel) {
  open(1);
  // The panel puts a dimming view into the host at index 0, below the toolbar at index 1, so the
  // toolbar stays undimmed.
  ui::View* dimming = HistoryViewPanelTestApi(*panel).bgView();
  ASSERT_TRUE(dimming);
  EXPECT_EQ(dimming->superview(), &host);
  EXPECT_EQ(host.subviews()[0].get(), dimming) << "directly below the toolbar";
  EXPECT_EQ(host.subviews()[1].get(), rootMenu.getToolbarView());
  EXPECT_EQ(dimming->backgroundColor(), ui::Color::black().withAlpha(0.15));

  // A tap at y 20 lands on the toolbar, which the dimming view does not cover.
  tap({160, 20});  // the toolbar stays usable and is not dimmed
  EXPECT_TRUE(calls().empty());
  tap({160, 200});
  EXPECT_EQ(calls(), std::vector<std::string>{"onHistoryBgTap"});
  // The background tap also removes the dimming view: the pointer clears and the host keeps two
  // subviews.
  EXPECT_EQ(HistoryViewPanelTestApi(*panel).bgView(), nullptr);
  EXPECT_EQ(host.subviews().size(), 2u) << "the toolbar and the panel";

  // A downward swipe on the title strip.
  const double titleY = KHistoryViewPhoneHeight - HistoryViewPanel::panelHeight() + 10;
  // titleY is 10 points into the title strip, at y 353. Five 12-point moves, 20 ms apart, carry
  // the touch 60 points down.
  dispatcher.touchBegan(0, {100, titleY}, runLoop.clock.now());
  for (int step = 1; step <= 5; ++step) {
    runLoop.advance(0.02);
    dispatcher.touchMoved(0, {100, titleY + step * 12}, runLoop.clock.now());
  }
  dispatcher.touchEnded(0, {100, titleY + 60}, runLoop.clock.now());
  EXPECT_EQ(calls(), (std::vector<std::string>{"onHistoryBgTap", "onHistoryBgTap"}));

  // Done reports to the root menu in its own call.
  panel->onDoneBtnPressed();
  EXPECT_EQ(calls().back(), "onHistoryDoneBtnPressed");
}

TEST_F(HistoryViewPanelTest, APanelGoneBeforeHidingTakesItsDimmingViewWithIt) {
  open(2);
  ASSERT_EQ(host.subviews().size(), 3u);
  // Removing the panel before it hides leaves, after a short run-loop turn, only the toolbar. A
  // tap at y 200 then finds no dimming view and sends no call.
  host.subviews().back()->removeFromSuperview();
  runLoop.advance(0.05);
  ASSERT_EQ(host.subviews().size(), 1u) << "only the toolbar";
  tap({160, 200});
  EXPECT_TRUE(calls().empty());
}

}  // namespace
