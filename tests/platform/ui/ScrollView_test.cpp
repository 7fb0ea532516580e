// Scroll view and table view on the virtual clock: drags with the threshold, bouncing back,
// gliding, paging, scrolling a rectangle into view; rows with cell reuse, sections and taps.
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
  platform::VirtualClock& clock = main.clock;
  ui::View root{ui::Rect{0, 0, 400, 400}};
  ui::TouchDispatcher dispatcher{root};
};

TEST_F(Scrolling, ADragFollowsTheFingerAtHalfSpeedBeyondTheEdgeAndSettlesBack) {
  auto* scroll = static_cast<ScrollView*>(root.addSubview(std::make_unique<ScrollView>(ui::Rect{0, 0, 200, 200})));
  scroll->setContentSize({200, 1000});
  dispatcher.touchBegan(0, {100, 150}, clock.now());
  dispatcher.touchMoved(0, {100, 145}, clock.now() + 0.01);
  EXPECT_EQ(scroll->contentOffset().y, 0) << "within the threshold: still a tap";
  dispatcher.touchMoved(0, {100, 130}, clock.now() + 0.02);  // the drag starts here
  dispatcher.touchMoved(0, {100, 100}, clock.now() + 0.03);
  EXPECT_EQ(scroll->contentOffset().y, 30);
  dispatcher.touchMoved(0, {100, 200}, clock.now() + 0.5);   // 70 points past the top edge
  EXPECT_EQ(scroll->contentOffset().y, -35);
  dispatcher.touchEnded(0, {100, 200}, clock.now() + 1.0);   // resting finger: no throw
  advance(ScrollView::kScrollAnimationDuration + 0.05);
  EXPECT_EQ(scroll->contentOffset().y, 0);

  scroll->setBounces(false);
  drag({100, 100}, {100, 190}, 6);
  EXPECT_EQ(scroll->contentOffset().y, 0) << "no bounce: the edge holds";
}

TEST_F(Scrolling, AFastReleaseGlidesOnAndStopsInsideTheContent) {
  auto* scroll = static_cast<ScrollView*>(root.addSubview(std::make_unique<ScrollView>(ui::Rect{0, 0, 200, 200})));
  scroll->setContentSize({200, 3000});
  drag({100, 190}, {100, 40}, 5);  // 150 points in 1/12 s
  const double released = scroll->contentOffset().y;
  EXPECT_TRUE(scroll->isDecelerating());
  advance(0.2);
  const double gliding = scroll->contentOffset().y;
  EXPECT_GT(gliding, released + 50);
  advance(5);
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_GT(scroll->contentOffset().y, gliding);
  EXPECT_LE(scroll->contentOffset().y, scroll->maximumOffset().y);
}

TEST_F(Scrolling, PagingSnapsToTheNextPageOnAFlickAndBackOnASmallSlowMove) {
  auto* scroll = static_cast<ScrollView*>(root.addSubview(std::make_unique<ScrollView>(ui::Rect{0, 0, 200, 100})));
  scroll->setContentSize({800, 100});
  scroll->setPagingEnabled(true);
  drag({150, 50}, {100, 50}, 2);  // a quick flick to the left
  advance(ScrollView::kScrollAnimationDuration + 0.05);
  EXPECT_EQ(scroll->contentOffset().x, 200);
  dispatcher.touchBegan(0, {150, 50}, clock.now());
  dispatcher.touchMoved(0, {120, 50}, clock.now() + 0.02);
  dispatcher.touchMoved(0, {110, 50}, clock.now() + 1.0);
  dispatcher.touchEnded(0, {110, 50}, clock.now() + 1.5);
  advance(ScrollView::kScrollAnimationDuration + 0.05);
  EXPECT_EQ(scroll->contentOffset().x, 200) << "back to the page it started on";
}

TEST_F(Scrolling, ScrollingARectIntoViewMovesTheLeastDistance) {
  ScrollView scroll({0, 0, 200, 200});
  scroll.setContentSize({200, 1000});
  scroll.scrollRectToVisible({0, 300, 10, 50}, false);
  EXPECT_EQ(scroll.contentOffset().y, 150);
  scroll.scrollRectToVisible({0, 160, 10, 50}, false);
  EXPECT_EQ(scroll.contentOffset().y, 150) << "already in view";
  scroll.scrollRectToVisible({0, 100, 10, 50}, false);
  EXPECT_EQ(scroll.contentOffset().y, 100);
  scroll.scrollRectToVisible({0, 990, 10, 50}, false);
  EXPECT_EQ(scroll.contentOffset().y, 800) << "clamped to the content";
}

// A data source counting the cells it makes and the ones it gets back for reuse.
class CountingSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  int numberOfSections(ui::TableView&) override { return int(rows.size()); }
  int numberOfRows(ui::TableView&, int section) override { return rows[section]; }
  std::string titleForHeader(ui::TableView&, int section) override { return section == 1 ? "Second" : ""; }
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const IndexPath& indexPath) override {
    std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell("row");
    if (cell) {
      ++reused;
      EXPECT_FALSE(cell->isSelected()) << "prepared for reuse";
    } else {
      ++made;
      cell = std::make_unique<ui::TableViewCell>("row");
    }
    cell->textLabel().setText(std::to_string(indexPath.section) + "/" + std::to_string(indexPath.row));
    return cell;
  }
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
  EXPECT_EQ(source.made, 5);
  EXPECT_EQ(table->contentSize().height, 4400);
  for (int step = 1; step <= 20; ++step) table->setContentOffset({0, step * 22.0});
  EXPECT_EQ(table->visibleCells().size(), 5u);
  EXPECT_LE(source.made, 6) << "one more at most, while a row straddles each edge";
  EXPECT_GT(source.reused, 0);
  EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
  ASSERT_TRUE(table->cellForRow({0, 12}));
  EXPECT_EQ(table->cellForRow({0, 12})->textLabel().text(), "0/12");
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
  EXPECT_EQ(table.rectForRow({1, 0}), (ui::Rect{0, 88 + ui::TableView::kDefaultHeaderHeight, 300, 60}));
  EXPECT_EQ(table.indexPathForRowAtPoint({10, 88 + 28 + 61}), (IndexPath{1, 1}));
  EXPECT_FALSE(table.indexPathForRowAtPoint({10, 100}).has_value()) << "the header is no row";
  EXPECT_EQ(table.contentSize().height, 88 + 28 + 180);
}

TEST_F(Scrolling, ATapSelectsARowAndADragDoesNot) {
  CountingSource source;
  auto* table = static_cast<ui::TableView*>(root.addSubview(std::make_unique<ui::TableView>(ui::Rect{0, 0, 300, 220})));
  table->setDataSource(&source);
  table->setTableDelegate(&source);
  dispatcher.touchBegan(0, {50, 60}, clock.now());
  EXPECT_TRUE(table->cellForRow({0, 1})->isHighlighted());
  dispatcher.touchMoved(0, {53, 62}, clock.now() + 0.05);  // a slip
  dispatcher.touchEnded(0, {53, 62}, clock.now() + 0.1);
  EXPECT_EQ(source.selected, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());

  advance(1);
  drag({50, 150}, {50, 60}, 6);  // began on row 3, dragged: the table takes the touch
  EXPECT_EQ(source.selected.size(), 1u);
  EXPECT_GT(table->contentOffset().y, 50);
  EXPECT_FALSE(table->cellForRow({0, 3})->isHighlighted());

  advance(5);
  const double offset = table->contentOffset().y;
  dispatcher.touchBegan(0, {50, 10}, clock.now());
  dispatcher.touchEnded(0, {50, 10}, clock.now() + 0.1);
  const IndexPath tapped = *table->indexPathForRowAtPoint({50, offset + 10});
  EXPECT_EQ(source.selected.back(), tapped);
  EXPECT_EQ(source.deselected, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_EQ(table->indexPathForSelectedRow(), tapped);
}

}  // namespace
