// Scroll view and table view on the virtual clock: drags with the threshold, bouncing back,
// gliding, paging, scrolling a rectangle into view, which content touches a drag may cancel,
// flashing indicators; rows with cell reuse, sections, header and footer views, heights measured
// on the cell, grouped tables, taps and the cells' selected look.
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"

#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::IndexPath;
using ui::Point;
using ui::ScrollView;

// Time moves only when the test moves it: clock stamps touches, and advance runs frames so
// animations and gliding step forward.
class Scrolling : public ::testing::Test {
 protected:
  void advance(double seconds) { main.advanceByFrames(seconds); }
  // A finger dragged in steps of 1/60 s.
  void drag(Point from, Point to, int steps) {
    dispatcher.touchBegan(0, from, clock.now());
    for (int i = 1; i <= steps; ++i) {
      clock.advance(1.0 / 60);
      dispatcher.touchMoved(0, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, clock.now());
    }
    dispatcher.touchEnded(0, to, clock.now());
  }

  testsupport::VirtualMainRunLoop main{5.0};
  // Binds to the run loop's clock, so main must be declared before it; likewise root must precede
  // the dispatcher built on it.
  platform::VirtualClock& clock = main.clock;
  ui::View root{ui::Rect{0, 0, 400, 400}};
  ui::TouchDispatcher dispatcher{root};
};

TEST_F(Scrolling, ADragFollowsTheFingerAtHalfSpeedBeyondTheEdgeAndSettlesBack) {
  auto* scroll = static_cast<ScrollView*>(root.addSubview(std::make_unique<ScrollView>(ui::Rect{0, 0, 200, 200})));
  scroll->setContentSize({200, 1000});
  dispatcher.touchBegan(0, {100, 150}, clock.now());
  // A 5-point move stays within the drag threshold, so the offset holds.
  dispatcher.touchMoved(0, {100, 145}, clock.now() + 0.01);
  EXPECT_EQ(scroll->contentOffset().y, 0) << "within the threshold: still a tap";
  dispatcher.touchMoved(0, {100, 130}, clock.now() + 0.02);  // the drag starts here
  dispatcher.touchMoved(0, {100, 100}, clock.now() + 0.03);
  // The offset counts from where the drag began, at 130: moving to 100 scrolls 30.
  EXPECT_EQ(scroll->contentOffset().y, 30);
  dispatcher.touchMoved(0, {100, 200}, clock.now() + 0.5);   // 70 points past the top edge
  // Past the top the content follows at half speed: 70 points beyond the edge show as -35.
  EXPECT_EQ(scroll->contentOffset().y, -35);
  // Half a second at rest before lifting gives no release speed, so the view only springs back to
  // 0.
  dispatcher.touchEnded(0, {100, 200}, clock.now() + 1.0);   // resting finger: no throw
  advance(ScrollView::kScrollAnimationDuration + 0.05);
  EXPECT_EQ(scroll->contentOffset().y, 0);

  scroll->setBounces(false);
  // A 90-point drag down from the top, with bouncing off, leaves the offset pinned at 0.
  drag({100, 100}, {100, 190}, 6);
  EXPECT_EQ(scroll->contentOffset().y, 0) << "no bounce: the edge holds";
}

TEST_F(Scrolling, AFastReleaseGlidesOnAndStopsInsideTheContent) {
  auto* scroll = static_cast<ScrollView*>(root.addSubview(std::make_unique<ScrollView>(ui::Rect{0, 0, 200, 200})));
  scroll->setContentSize({200, 3000});
  // 150 points over 5 frames of 1/60 s is 1800 points per second, fast enough to glide after
  // release.
  drag({100, 190}, {100, 40}, 5);  // 150 points in 1/12 s
  const double released = scroll->contentOffset().y;
  EXPECT_TRUE(scroll->isDecelerating());
  advance(0.2);
  const double gliding = scroll->contentOffset().y;
  EXPECT_GT(gliding, released + 50);
  advance(5);
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_GT(scroll->contentOffset().y, gliding);
  // Gliding stops no further than the maximum offset, 3000 - 200 = 2800.
  EXPECT_LE(scroll->contentOffset().y, scroll->maximumOffset().y);
}

TEST_F(Scrolling, PagingSnapsToTheNextPageOnAFlickAndBackOnASmallSlowMove) {
  auto* scroll = static_cast<ScrollView*>(root.addSubview(std::make_unique<ScrollView>(ui::Rect{0, 0, 200, 100})));
  // Pages are the view's 200-point width: four across 800.
  scroll->setContentSize({800, 100});
  scroll->setPagingEnabled(true);
  // 50 points in 2/60 s is a flick, which moves on to the next page, offset 200.
  drag({150, 50}, {100, 50}, 2);  // a quick flick to the left
  advance(ScrollView::kScrollAnimationDuration + 0.05);
  EXPECT_EQ(scroll->contentOffset().x, 200);
  dispatcher.touchBegan(0, {150, 50}, clock.now());
  dispatcher.touchMoved(0, {120, 50}, clock.now() + 0.02);
  // Moves 40 points in all over 1.5 s: short of half a page and slow, so it snaps back to the same
  // page.
  dispatcher.touchMoved(0, {110, 50}, clock.now() + 1.0);
  dispatcher.touchEnded(0, {110, 50}, clock.now() + 1.5);
  advance(ScrollView::kScrollAnimationDuration + 0.05);
  EXPECT_EQ(scroll->contentOffset().x, 200) << "back to the page it started on";
}

TEST_F(Scrolling, ScrollingARectIntoViewMovesTheLeastDistance) {
  ScrollView scroll({0, 0, 200, 200});
  scroll.setContentSize({200, 1000});
  // The rect spans 300 to 350, below the view's 0 to 200, so its bottom is aligned: 350 - 200 =
  // 150.
  scroll.scrollRectToVisible({0, 300, 10, 50}, false);
  EXPECT_EQ(scroll.contentOffset().y, 150);
  scroll.scrollRectToVisible({0, 160, 10, 50}, false);
  EXPECT_EQ(scroll.contentOffset().y, 150) << "already in view";
  // Above the view, its top is aligned: offset 100.
  scroll.scrollRectToVisible({0, 100, 10, 50}, false);
  EXPECT_EQ(scroll.contentOffset().y, 100);
  // Aligning its bottom would need 1040 - 200 = 840, but the maximum is 1000 - 200 = 800.
  scroll.scrollRectToVisible({0, 990, 10, 50}, false);
  EXPECT_EQ(scroll.contentOffset().y, 800) << "clamped to the content";
}

// A data source counting the cells it makes and the ones it gets back for reuse.
class CountingSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // One section per entry of rows, each entry giving that section's row count.
  int numberOfSections(ui::TableView&) override { return int(rows.size()); }
  int numberOfRows(ui::TableView&, int section) override { return rows[section]; }
  std::string titleForHeader(ui::TableView&, int section) override { return section == 1 ? "Second" : ""; }
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const IndexPath& indexPath) override {
    std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell("row");
    if (cell) {
      ++reused;
      // Checks every dequeued cell has been deselected before it is handed back.
      EXPECT_FALSE(cell->isSelected()) << "prepared for reuse";
    } else {
      ++made;
      cell = std::make_unique<ui::TableViewCell>("row");
    }
    cell->textLabel().setText(std::to_string(indexPath.section) + "/" + std::to_string(indexPath.row));
    return cell;
  }
  // A negative height leaves the table's default, 44 points, for section 0, which the 4400 and 88
  // below rely on; section 1 rows are 60.
  double heightForRow(ui::TableView&, const IndexPath& indexPath) override { return indexPath.section == 1 ? 60 : -1; }
  void didSelectRow(ui::TableView&, const IndexPath& indexPath) override { selected.push_back(indexPath); }
  void didDeselectRow(ui::TableView&, const IndexPath& indexPath) override { deselected.push_back(indexPath); }

  std::vector<int> rows{100};
  int made = 0, reused = 0;
  std::vector<IndexPath> selected, deselected;
};

TEST_F(Scrolling, OnlyRowsInViewHaveCellsAndCellsAreReusedAsTheyScroll) {
  CountingSource source;
  auto* table = static_cast<ui::TableView*>(root.addSubview(std::make_unique<ui::TableView>(ui::Rect{0, 0, 300, 220})));
  table->setDataSource(&source);
  // A 220-point view at 44 per row shows rows 0 to 4 exactly: five cells.
  EXPECT_EQ(source.made, 5);
  EXPECT_EQ(table->contentSize().height, 4400);
  // Steps of 22 points, half a row, so at odd steps a row straddles each edge and six rows show;
  // at 440 the view again holds five whole rows, 10 to 14.
  for (int step = 1; step <= 20; ++step) table->setContentOffset({0, step * 22.0});
  EXPECT_EQ(table->visibleCells().size(), 5u);
  EXPECT_LE(source.made, 6) << "one more at most, while a row straddles each edge";
  EXPECT_GT(source.reused, 0);
  EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
  ASSERT_TRUE(table->cellForRow({0, 12}));
  EXPECT_EQ(table->cellForRow({0, 12})->textLabel().text(), "0/12");
  // Row 12 sits at 12 * 44 = 528 in the content.
  EXPECT_EQ(table->cellForRow({0, 12})->frame(), (ui::Rect{0, 528, 300, 44}));

  const int madeBefore = source.made;
  table->reloadData();
  EXPECT_EQ(source.made, madeBefore) << "a reload reuses the cells in view";
}

TEST_F(Scrolling, SectionsHaveHeadersAndTheirOwnRowHeights) {
  CountingSource source;
  source.rows = {2, 3};
  ui::TableView table({0, 0, 300, 400});
  table.setDataSource(&source);
  table.setTableDelegate(&source);
  // Section 0 has no header (its title is empty), so section 1 starts after two 44-point rows at
  // 88, then its header.
  EXPECT_EQ(table.rectForRow({1, 0}), (ui::Rect{0, 88 + ui::TableView::kDefaultHeaderHeight, 300, 60}));
  // The 28 here is the default header height: 88 + 28 starts section 1, and 61 points in falls
  // within its second 60-point row.
  EXPECT_EQ(table.indexPathForRowAtPoint({10, 88 + 28 + 61}), (IndexPath{1, 1}));
  // y 100 lies in section 1's header, 88 to 116.
  EXPECT_FALSE(table.indexPathForRowAtPoint({10, 100}).has_value()) << "the header is no row";
  // Two 44-point rows, one 28-point header and three 60-point rows.
  EXPECT_EQ(table.contentSize().height, 88 + 28 + 180);
}

TEST_F(Scrolling, ATapSelectsARowAndADragDoesNot) {
  CountingSource source;
  auto* table = static_cast<ui::TableView*>(root.addSubview(std::make_unique<ui::TableView>(ui::Rect{0, 0, 300, 220})));
  table->setDataSource(&source);
  table->setTableDelegate(&source);
  // The touch lands in row 1 (44 to 88), which highlights at once.
  dispatcher.touchBegan(0, {50, 60}, clock.now());
  EXPECT_TRUE(table->cellForRow({0, 1})->isHighlighted());
  // A 3-point slip stays within the drag threshold, so the touch still ends as a tap.
  dispatcher.touchMoved(0, {53, 62}, clock.now() + 0.05);  // a slip
  dispatcher.touchEnded(0, {53, 62}, clock.now() + 0.1);
  EXPECT_EQ(source.selected, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());

  advance(1);
  // A 90-point drag from row 3 scrolls the table instead of selecting, and clears the highlight.
  drag({50, 150}, {50, 60}, 6);  // began on row 3, dragged: the table takes the touch
  EXPECT_EQ(source.selected.size(), 1u);
  EXPECT_GT(table->contentOffset().y, 50);
  EXPECT_FALSE(table->cellForRow({0, 3})->isHighlighted());

  // Lets the glide from the drag finish, so the tap below meets a resting table.
  advance(5);
  const double offset = table->contentOffset().y;
  dispatcher.touchBegan(0, {50, 10}, clock.now());
  dispatcher.touchEnded(0, {50, 10}, clock.now() + 0.1);
  // The tap at y 10 in the view hits content y offset + 10; the earlier selection of row 1 is
  // reported as deselected, leaving one selected row.
  const IndexPath tapped = *table->indexPathForRowAtPoint({50, offset + 10});
  EXPECT_EQ(source.selected.back(), tapped);
  EXPECT_EQ(source.deselected, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_EQ(table->indexPathForSelectedRow(), tapped);
}

// Records the phases a content view receives.
class PhaseLog : public ui::View {
 public:
  using View::View;
  // One letter per phase, in the order they arrive.
  void touchesBegan(const ui::TouchSet&) override { phases += "b"; }
  void touchesMoved(const ui::TouchSet&) override { phases += "m"; }
  void touchesEnded(const ui::TouchSet&) override { phases += "e"; }
  void touchesCancelled(const ui::TouchSet&) override { phases += "c"; }
  std::string phases;
};

// Lets a drag take over only from content views with tag 1.
class PickyScrollView : public ScrollView {
 public:
  using ScrollView::ScrollView;
  bool touchesShouldCancelInContentView(ui::View& view) override {
    // Records each view asked about, so the test can see which one the touch began in.
    asked.push_back(&view);
    return view.tag() == 1;
  }
  std::vector<ui::View*> asked;
};

TEST_F(Scrolling, ADragCancelsOnlyTheContentTouchesItsRuleAllows) {
  auto* scroll = static_cast<PickyScrollView*>(root.addSubview(std::make_unique<PickyScrollView>(ui::Rect{0, 0, 200, 200})));
  scroll->setContentSize({200, 1000});
  auto* cancellable = static_cast<PhaseLog*>(scroll->addSubview(std::make_unique<PhaseLog>(ui::Rect{0, 0, 200, 100})));
  cancellable->setTag(1);
  auto* kept = static_cast<PhaseLog*>(scroll->addSubview(std::make_unique<PhaseLog>(ui::Rect{0, 100, 200, 100})));

  // Starts in kept (100 to 200); its tag is 0, the rule refuses, and kept hears begin, seven moves
  // and the end while the content stays put.
  drag({100, 190}, {100, 120}, 7);
  EXPECT_EQ(kept->phases, "bmmmmmmme") << "the content view keeps its touch";
  EXPECT_EQ(scroll->contentOffset().y, 0) << "and the content does not move";
  EXPECT_EQ(scroll->asked.front(), kept) << "asked about the view the touch began in";

  // Starts in the tag-1 view, so the rule lets the drag cancel its touch and scroll.
  drag({100, 90}, {100, 20}, 7);
  EXPECT_EQ(cancellable->phases.substr(0, 1), "b");
  EXPECT_EQ(cancellable->phases.back(), 'c') << "the scroll took the touch";
  EXPECT_GT(scroll->contentOffset().y, 0);

  ScrollView plain(ui::Rect{0, 0, 200, 200});
  ui::Button button;
  EXPECT_TRUE(plain.touchesShouldCancelInContentView(button)) << "by default any content touch may be cancelled";
}

TEST_F(Scrolling, DelayedContentHearsATouchOnlyOnceItIsNoDrag) {
  auto* scroll = static_cast<ScrollView*>(root.addSubview(std::make_unique<ScrollView>(ui::Rect{0, 0, 200, 200})));
  scroll->setContentSize({200, 1000});
  auto* content = static_cast<PhaseLog*>(scroll->addSubview(std::make_unique<PhaseLog>(ui::Rect{0, 0, 200, 1000})));
  struct Case {
    const char* what;
    bool delays;
    // Negative holds end the touch after 0.05 s without moving; others rest that long, then move
    // through 147, 130 and 100.
    double holdBeforeMove;  // seconds the finger rests after landing; negative: a tap without moving
    const char* heardAtOnce;
    const char* heardInTheEnd;
  };
  const Case cases[] = {
      {"not delayed", false, -1, "b", "be"},
      {"a quick tap", true, -1, "", "be"},
      {"a quick drag", true, 0, "", ""},
      {"a press held, then a drag", true, 0.2, "", "bmc"},
  };
  for (const Case& c : cases) {
    content->phases.clear();
    scroll->setDelaysContentTouches(c.delays);
    // Each case starts from the top, and the advance at the end of the loop lets any glide or
    // bounce settle first.
    scroll->setContentOffset({0, 0});
    dispatcher.touchBegan(0, {100, 150}, clock.now());
    EXPECT_EQ(content->phases, c.heardAtOnce) << c.what;
    if (c.holdBeforeMove < 0) {
      clock.advance(0.05);
      dispatcher.touchEnded(0, {100, 150}, clock.now());
    } else {
      advance(c.holdBeforeMove);
      for (double y : {147.0, 130.0, 100.0}) {
        clock.advance(1.0 / 60);
        dispatcher.touchMoved(0, {100, y}, clock.now());
      }
      dispatcher.touchEnded(0, {100, 100}, clock.now());
      EXPECT_GT(scroll->contentOffset().y, 0) << c.what << ": the drag scrolls";
    }
    EXPECT_EQ(content->phases, c.heardInTheEnd) << c.what;
    advance(1);
  }
}

TEST_F(Scrolling, FlashingShowsTheIndicatorsOfTheScrollingAxisForAMoment) {
  auto* scroll = static_cast<ScrollView*>(root.addSubview(std::make_unique<ScrollView>(ui::Rect{0, 0, 200, 200})));
  scroll->setContentSize({200, 1000});
  // Lays out first, so the indicators exist and are placed before they are looked at.
  scroll->layoutIfNeeded();
  // Collects every visible subview's frame; the scroll view has no content here, so only
  // indicators can show.
  auto shownIndicators = [&] {
    std::vector<ui::Rect> shown;
    for (const auto& subview : scroll->subviews()) {
      if (!subview->isHidden()) shown.push_back(subview->frame());
    }
    return shown;
  };
  EXPECT_TRUE(shownIndicators().empty()) << "at rest the indicators are hidden";
  scroll->flashScrollIndicators();
  const std::vector<ui::Rect> shown = shownIndicators();
  // The content is as wide as the view, so no horizontal indicator shows.
  ASSERT_EQ(shown.size(), 1u) << "only the vertical axis scrolls";
  EXPECT_GT(shown[0].size.height, shown[0].size.width);
  EXPECT_GT(shown[0].minX(), 190);
  // 0.1 s before the flash ends one still shows; 0.1 s after, none does.
  advance(ScrollView::kIndicatorFlashDuration - 0.1);
  EXPECT_EQ(shownIndicators().size(), 1u);
  advance(0.2);
  EXPECT_TRUE(shownIndicators().empty());
  EXPECT_FALSE(scroll->isFlashingIndicators());
}

// Sections with header and footer views, cells that measure their own height, and the table's own
// header and footer.
class DecoratedSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // A cell as tall as ten points per line of its text.
  class MeasuredCell : public ui::TableViewCell {
   public:
    MeasuredCell() : TableViewCell("measured") {}
    // Height is ten points per line, whatever the width offered.
    ui::Size sizeThatFits(const ui::Size& size) const override { return {size.width, 10.0 * lines}; }
    int lines = 1;
  };

  int numberOfSections(ui::TableView&) override { return 2; }
  int numberOfRows(ui::TableView&, int) override { return 2; }
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const IndexPath& indexPath) override {
    std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell("measured");
    if (!cell) cell = std::make_unique<MeasuredCell>();
    // Rows get 3 and 4 lines, so heights of 30 and 40; set on every call, so a reused cell never
    // keeps another row's count.
    static_cast<MeasuredCell&>(*cell).lines = 3 + indexPath.row;
    return cell;
  }
  // A negative height leaves the default, which in this grouped table is the grouped header space
  // for section 1.
  double heightForHeader(ui::TableView&, int section) override { return section == 0 ? 20 : -1; }
  // Section 0's negative footer height gives it no footer, so its footer view never appears.
  double heightForFooter(ui::TableView&, int section) override { return section == 1 ? 15 : -1; }
  std::unique_ptr<ui::View> viewForHeader(ui::TableView&, int section) override {
    auto view = std::make_unique<ui::View>();
    // Tags 100 plus the section for headers, 200 plus the section for footers, so the test can
    // find them with viewWithTag.
    view->setTag(100 + section);
    return view;
  }
  std::unique_ptr<ui::View> viewForFooter(ui::TableView&, int section) override {
    auto view = std::make_unique<ui::View>();
    view->setTag(200 + section);
    return view;
  }
};

TEST_F(Scrolling, HeaderFooterViewsAndMeasuredRowsStackInOrder) {
  DecoratedSource source;
  ui::TableView table({0, 0, 300, 600}, ui::TableViewStyle::Grouped);
  // Automatic heights come from each cell's sizeThatFits: 30 and 40 here.
  table.setRowHeight(ui::TableView::kAutomaticDimension);
  table.setTableHeaderView(std::make_unique<ui::View>(ui::Rect{0, 0, 10, 50}));
  table.setTableFooterView(std::make_unique<ui::View>(ui::Rect{0, 0, 10, 40}));
  table.setDataSource(&source);
  table.setTableDelegate(&source);

  // Table header 50; section 0: header 20, rows 30 and 40; section 1: the grouped header space,
  // rows 30 and 40, footer 15; table footer 40.
  const double section1 = 50 + 20 + 70;
  const double groupedHeader = ui::TableView::kGroupedHeaderHeight;
  EXPECT_EQ(table.rectForRow({0, 0}), (ui::Rect{0, 70, 300, 30}));
  EXPECT_EQ(table.rectForRow({0, 1}), (ui::Rect{0, 100, 300, 40}));
  EXPECT_EQ(table.rectForRow({1, 0}), (ui::Rect{0, section1 + groupedHeader, 300, 30}));
  EXPECT_EQ(table.contentSize().height, section1 + groupedHeader + 70 + 15 + 40);
  EXPECT_EQ(table.tableHeaderView()->frame(), (ui::Rect{0, 0, 300, 50})) << "stretched to the table's width";
  EXPECT_EQ(table.tableFooterView()->frame().minY(), section1 + groupedHeader + 85);
  ASSERT_TRUE(table.viewWithTag(100) && table.viewWithTag(101) && table.viewWithTag(201));
  EXPECT_EQ(table.viewWithTag(100)->frame(), (ui::Rect{0, 50, 300, 20}));
  EXPECT_EQ(table.viewWithTag(101)->frame(), (ui::Rect{0, section1, 300, groupedHeader}));
  EXPECT_EQ(table.viewWithTag(201)->frame(), (ui::Rect{0, section1 + groupedHeader + 70, 300, 15}));
  EXPECT_EQ(table.viewWithTag(200), nullptr) << "no footer height: no footer view";
  EXPECT_EQ(table.backgroundColor(), ui::Color::rgb(239, 239, 244));

  // Showing 200 to 800 pushes section 0's header, at 50 to 70, out of view.
  table.setContentOffset({0, 200});
  EXPECT_EQ(table.viewWithTag(100), nullptr) << "a header scrolled out of view is let go";
  EXPECT_EQ(table.tableHeaderView()->superview(), &table) << "the table's own header stays";
}

TEST_F(Scrolling, ACellShowsItsSelectionByItsStyleAndSelectedBackgroundView) {
  ui::TableViewCell cell("row");
  cell.setBackgroundView(std::make_unique<ui::View>());
  cell.setSelectedBackgroundView(std::make_unique<ui::View>());
  // Laying out places both background views, filling the cell's bounds.
  cell.layoutIfNeeded();
  ui::View* background = cell.backgroundView();
  ui::View* selectedBackground = cell.selectedBackgroundView();
  EXPECT_EQ(cell.subviews()[0].get(), background) << "behind everything";
  EXPECT_EQ(cell.subviews()[1].get(), selectedBackground);
  EXPECT_EQ(selectedBackground->frame(), cell.bounds());
  // Neither highlighted nor selected, so the selected background is hidden.
  EXPECT_TRUE(selectedBackground->isHidden());

  cell.setHighlighted(true);
  EXPECT_FALSE(selectedBackground->isHidden());
  // The selected background view shows instead of a selected colour, so the cell's own colour
  // stays white.
  EXPECT_EQ(cell.backgroundColor(), ui::Color::white()) << "the view replaces the selected colour";
  cell.setHighlighted(false);
  cell.setSelected(true, false);
  EXPECT_FALSE(selectedBackground->isHidden());

  cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  // With style none the view hides though the cell remains selected.
  EXPECT_TRUE(selectedBackground->isHidden()) << "style none: a selected row looks unselected";
  EXPECT_TRUE(cell.isSelected());
  cell.setSelectedBackgroundView(nullptr);
  cell.setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
  // Without a selected background view, a selected cell with the default style takes its selected
  // background colour.
  EXPECT_EQ(cell.backgroundColor(), cell.selectedBackgroundColor());
  cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  EXPECT_EQ(cell.backgroundColor(), ui::Color::white());
}

}  // namespace
