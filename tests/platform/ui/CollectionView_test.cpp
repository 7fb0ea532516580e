// The collection view: cells only for the items in view and their reuse while scrolling, the item
// at a point, scrolling an item to a place, paging, selection by tapping, reloads, and a layout of
// the program's own.
#include "CollectionViewTestModel.h"

#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/TouchDispatcher.h"

#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using collectiontest::CollectionViewTestCell;
using collectiontest::CollectionViewTestModel;
using collectiontest::expectCellsShowTheirItems;
using collectiontest::shownItems;
using ui::IndexPath;
using ui::Point;
using ui::Rect;

// Section defaults to 0, so the grid tests name an item by its number alone, while the
// custom-layout test passes a section too.
IndexPath collectionGridItem(int item, int section = 0) { return IndexPath::forItem(item, section); }

// The one spacing goes to both lines and neighbouring items. With 105-point items and 2 points the
// grid has columns at x 0, 107 and 214, and the last column ends at 319, inside a 320-point view.
std::unique_ptr<ui::CollectionViewFlowLayout> collectionFlowLayout(ui::Size itemSize, double spacing,
                                                                   ui::CollectionViewScrollDirection direction = ui::CollectionViewScrollDirection::Vertical) {
  auto layout = std::make_unique<ui::CollectionViewFlowLayout>();
  layout->setItemSize(itemSize);
  layout->setMinimumLineSpacing(spacing);
  layout->setMinimumInteritemSpacing(spacing);
  layout->setScrollDirection(direction);
  return layout;
}

// A phone-wide grid of three 105-point squares a row, 2 points apart (rows 107 points apart),
// inside a root view that takes touches.
class CollectionViewGrid : public ::testing::Test {
 protected:
  // The view is handed to root as a unique_ptr, so root owns it and view only points at it. The
  // model is attached once the view exists, and the first test expects cells for rows 0 to 4
  // straight after this.
  explicit CollectionViewGrid(int items = 100) : model(CollectionViewTestModel::numbered(items)) {
    view = static_cast<ui::CollectionView*>(root.addSubview(std::make_unique<ui::CollectionView>(Rect{0, 0, 320, 480}, collectionFlowLayout({105, 105}, 2))));
    model.attach(*view);
  }
  // Touches are stamped 0.1 s apart without moving the clock. advanceByFrames then runs 0.2 s of
  // frames, so whatever the tap set going gets processed before the test checks.
  void tap(Point at) {
    dispatcher.touchBegan(0, at, clock.now());
    dispatcher.touchEnded(0, at, clock.now() + 0.1);
    main.advanceByFrames(0.2);
  }
  // The finger moves along a straight line in equal steps, and the clock is advanced before each
  // move so that the dispatcher sees time pass between samples. Because i runs from 1 to steps,
  // the last move lands on to. For example, ({150, 400}, {150, 100}, 10) moves 30 points up every
  // 1/60 s, which is 1800 points a second.
  void drag(Point from, Point to, int steps, double secondsPerStep = 1.0 / 60) {
    dispatcher.touchBegan(0, from, clock.now());
    for (int i = 1; i <= steps; ++i) {
      clock.advance(secondsPerStep);
      dispatcher.touchMoved(0, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, clock.now());
    }
    dispatcher.touchEnded(0, to, clock.now());
  }

  testsupport::VirtualMainRunLoop main{5.0};
  // A reference to the run loop's own clock, so touch stamps and main.advanceByFrames read and
  // move the same time.
  platform::VirtualClock& clock = main.clock;
  ui::View root{Rect{0, 0, 400, 600}};
  // Declared after root, because members are built in declaration order and the dispatcher takes
  // root when it is built.
  ui::TouchDispatcher dispatcher{root};
  // Declared before view, so the model is built by the initialiser list before the constructor
  // body creates the view and attaches to it.
  CollectionViewTestModel model;
  ui::CollectionView* view = nullptr;
};

// Half-open range: first is included and end is not, so (0, 15) gives items 0 to 14.
std::vector<int> collectionRange(int first, int end) {
  std::vector<int> items;
  for (int i = first; i < end; ++i) items.push_back(i);
  return items;
}

TEST_F(CollectionViewGrid, OnlyTheItemsInViewHaveCellsAndCellsLeavingTheViewAreReused) {
  // Rows 0 to 4 reach into the 480 points (row 4 spans 428 to 533).
  EXPECT_EQ(shownItems(*view), collectionRange(0, 15));
  // One cell for each item in view and no spare ones.
  EXPECT_EQ(model.cellsMade, 15);
  EXPECT_EQ(model.displayed, collectionRange(0, 15)) << "each told once, as it comes into view";
  expectCellsShowTheirItems(*view, model);

  // At offset 50 the view spans 50 to 530. Row 5 is 5 × 107 = 535, so it is still out.
  view->setContentOffset({0, 50});
  EXPECT_EQ(shownItems(*view), collectionRange(0, 15)) << "row 5 starts at 535, just below the view";
  view->setContentOffset({0, 60});
  // At offset 60 the view reaches 540, past 535, so items 15 to 17 join.
  EXPECT_EQ(shownItems(*view), collectionRange(0, 18)) << "row 5 comes in";
  EXPECT_EQ(model.cellsMade, 18);
  view->setContentOffset({0, 105});
  EXPECT_EQ(shownItems(*view), collectionRange(3, 18)) << "row 0 ends at the view's top edge: out";

  // Keep the cells on screen at offset 105 so the later check can tell reused objects from new
  // ones.
  std::set<ui::CollectionViewCell*> before;
  for (ui::CollectionViewCell* cell : view->visibleCells()) before.insert(cell);
  // Offset 1070 is the top of row 10. The view reaches 1550, which cuts into row 14 (1498 to
  // 1603), so items 30 to 44 are shown.
  view->setContentOffset({0, 107 * 10});
  EXPECT_EQ(shownItems(*view), collectionRange(30, 45));
  EXPECT_EQ(model.cellsMade, 18) << "the cells that left are reused, none made";
  int reused = 0;
  // Reused cells must come back without a highlight from their earlier use.
  for (ui::CollectionViewCell* cell : view->visibleCells()) {
    reused += before.count(cell) ? 1 : 0;
    EXPECT_FALSE(cell->isHighlighted());
  }
  // All 15 cells now shown were among those shown at offset 105, not among the three row-0 cells
  // that left before.
  EXPECT_EQ(reused, 15);
  expectCellsShowTheirItems(*view, model);

  int preparations = 0;
  // The sum of each shown cell's count of preparations for reuse.
  for (ui::CollectionViewCell* cell : view->visibleCells()) preparations += static_cast<CollectionViewTestCell*>(cell)->reuses;
  EXPECT_EQ(preparations, 15) << "every cell handed out again was prepared for reuse first";
}

TEST_F(CollectionViewGrid, TheItemAtAPointIsTheOneWhoseFrameHoldsIt) {
  // Points are in content coordinates. The view is at offset 0 here, yet item 99, far below the
  // view, is still found, so the lookup goes by the layout's frames and not only by the cells on
  // screen.
  struct Case {
    const char* name;
    Point point;
    std::optional<IndexPath> item;
  };
  // Gaps run from 105 to 107 in both directions. Row 2 starts at 214, so (0, 215) is item 6. Row
  // 33 starts at 3531 and holds only item 99 in column 0, so x 300 in that row finds nothing.
  for (const Case& c : std::vector<Case>{
           {"the first item's corner", {0, 0}, collectionGridItem(0)},
           {"the gap after it", {106, 10}, std::nullopt},
           {"the second item's left edge", {107, 0}, collectionGridItem(1)},
           {"right of the last column", {319.5, 0}, std::nullopt},
           {"the gap between rows", {10, 105.5}, std::nullopt},
           {"third row, first column", {0, 215}, collectionGridItem(6)},
           {"far down, out of view", {10, 107 * 33 + 1}, collectionGridItem(99)},
           {"beside the last item, where the row has none", {300, 107 * 33 + 1}, std::nullopt},
           {"below the last row", {10, 107 * 34 + 1}, std::nullopt},
           {"left of the content", {-1, 10}, std::nullopt},
       }) {
    EXPECT_EQ(view->indexPathForItemAtPoint(c.point), c.item) << c.name;
  }
}

TEST_F(CollectionViewGrid, ScrollingToAnItemPutsItWhereAsked) {
  // Row 10 starts at 10 × 107 = 1070.
  const double top30 = 107 * 10;  // item 30 starts row 10
  const double maximum = view->maximumOffset().y;
  // 34 rows give a content height of 34 × 107 − 2 = 3636, since the last row has no gap after it.
  // Minus the 480-point view, that leaves 3156.
  ASSERT_EQ(maximum, 107 * 34 - 2 - 480);
  struct Case {
    const char* name;
    int item;
    unsigned position;
    Point start;
    Point offset;
  };
  // Bottom gives 1070 + 105 − 480 = 695, and centre gives 1070 + 52.5 − 240 = 882.5. Item 99's
  // top, 3531, is beyond 3156, so it clamps. Item 4 spans 107 to 212, which is inside 10 to 490,
  // so it needs no move. The content is exactly as wide as the view, so a horizontal position
  // leaves nothing to move.
  for (const Case& c : std::vector<Case>{
           {"top", 30, ui::kCollectionViewScrollPositionTop, {0, 0}, {0, top30}},
           {"bottom", 30, ui::kCollectionViewScrollPositionBottom, {0, 0}, {0, top30 + 105 - 480}},
           {"centred vertically", 30, ui::kCollectionViewScrollPositionCenteredVertically, {0, 0}, {0, top30 + 52.5 - 240}},
           {"the top of the last row stops at the end", 99, ui::kCollectionViewScrollPositionTop, {0, 0}, {0, maximum}},
           {"the top of the first row", 1, ui::kCollectionViewScrollPositionTop, {0, 500}, {0, 0}},
           {"the least move: already in view, nothing", 4, ui::kCollectionViewScrollPositionNone, {0, 10}, {0, 10}},
           {"the least move: from above, its bottom at the bottom", 30, ui::kCollectionViewScrollPositionNone, {0, 0}, {0, top30 + 105 - 480}},
           {"the least move: from below, its top at the top", 30, ui::kCollectionViewScrollPositionNone, {0, 2000}, {0, top30}},
           {"a horizontal choice in a grid as wide as the view keeps the offset", 4, ui::kCollectionViewScrollPositionRight, {0, 10}, {0, 10}},
       }) {
    // Each case starts from its own offset, because the least move depends on where the view
    // already is.
    view->setContentOffset(c.start);
    view->scrollToItem(collectionGridItem(c.item), c.position, false);
    EXPECT_EQ(view->contentOffset(), c.offset) << c.name;
    // Without animation the cells are updated at once, so the item has a cell before any frame
    // runs.
    EXPECT_TRUE(view->cellForItemAtIndexPath(collectionGridItem(c.item))) << c.name << ": the item has its cell";
  }
  view->setContentOffset({0, 300});
  // Items run from 0 to 99, so item 100 has no layout attributes.
  view->scrollToItem(collectionGridItem(100), ui::kCollectionViewScrollPositionTop, false);
  EXPECT_EQ(view->contentOffset(), (Point{0, 300})) << "an item the layout does not place: no scroll";

  view->scrollToItem(collectionGridItem(30), ui::kCollectionViewScrollPositionTop, true);
  EXPECT_EQ(view->contentOffset(), (Point{0, 300})) << "animated: it glides there";
  // Running 0.1 s past the animation's duration lets the glide finish and settle.
  main.advanceByFrames(ui::ScrollView::kScrollAnimationDuration + 0.1);
  EXPECT_EQ(view->contentOffset(), (Point{0, top30}));
  expectCellsShowTheirItems(*view, model);
}

TEST_F(CollectionViewGrid, ATapSelectsTheItemUnderTheFingerAndADragSelectsNothing) {
  // Column 1 and row 1 both span 107 to 212, so the point (150, 120) falls on item 4.
  tap({150, 120});  // item 4
  EXPECT_EQ(model.selected, std::vector<IndexPath>{collectionGridItem(4)});
  EXPECT_EQ(view->indexPathForSelectedItem(), collectionGridItem(4));
  EXPECT_TRUE(view->cellForItemAtIndexPath(collectionGridItem(4))->isSelected());

  // Selection is single: choosing item 0 deselects item 4 and tells the model so.
  tap({10, 10});
  EXPECT_EQ(model.deselected, std::vector<IndexPath>{collectionGridItem(4)});
  EXPECT_FALSE(view->cellForItemAtIndexPath(collectionGridItem(4))->isSelected());
  EXPECT_TRUE(view->cellForItemAtIndexPath(collectionGridItem(0))->isSelected());

  // A press and release written out by hand, so the highlight can be checked while the finger is
  // down. The point falls on row 2 (214 to 319) in column 1, which is item 7, and the release
  // makes this the third selection.
  dispatcher.touchBegan(0, {150, 230}, clock.now());
  EXPECT_TRUE(view->cellForItemAtIndexPath(collectionGridItem(7))->isHighlighted()) << "highlighted while pressed";
  dispatcher.touchEnded(0, {150, 230}, clock.now() + 0.1);
  EXPECT_FALSE(view->cellForItemAtIndexPath(collectionGridItem(7))->isHighlighted());

  // A tap in a gap also leaves the current selection (item 7) in place.
  tap({106, 10});
  EXPECT_EQ(model.selected.size(), 3u) << "a tap in a gap selects nothing";
  EXPECT_EQ(view->indexPathForSelectedItem(), collectionGridItem(7));

  // Ten moves of 30 points upwards scroll the view. The three seconds that follow let any
  // deceleration run out before the counts are checked.
  drag({150, 400}, {150, 100}, 10);
  main.advanceByFrames(3);
  EXPECT_EQ(model.selected.size(), 3u) << "a drag selects nothing";
  for (ui::CollectionViewCell* cell : view->visibleCells()) EXPECT_FALSE(cell->isHighlighted());

  view->setContentOffset({0, 0});
  view->setAllowsSelection(false);
  tap({10, 10});
  EXPECT_EQ(model.selected.size(), 3u) << "selection turned off";

  // At offset 2000 the view spans rows 18 to 23, so item 7's cell leaves and is reused. Coming
  // back makes a cell for item 7 again.
  view->setContentOffset({0, 2000});
  view->setContentOffset({0, 0});
  EXPECT_TRUE(view->cellForItemAtIndexPath(collectionGridItem(7))->isSelected()) << "a cell made again for the selected item shows it selected";
}

TEST_F(CollectionViewGrid, ABatchDuringAPressLeavesNoCellHighlighted) {
  // Row 1 and column 1, which is item 4.
  dispatcher.touchBegan(0, {150, 120}, clock.now());  // item 4
  ui::CollectionViewCell* pressed = view->cellForItemAtIndexPath(collectionGridItem(4));
  ASSERT_TRUE(pressed->isHighlighted());
  // The model is changed before insertItems so that model and view agree on 101 items when the
  // view applies the insert.
  model.sections[0].insert(model.sections[0].begin(), 100);
  view->insertItems({collectionGridItem(0)});
  // Every item moves up by one, so the cell that was item 4 now belongs to item 5.
  EXPECT_EQ(view->cellForItemAtIndexPath(collectionGridItem(5)), pressed) << "the pressed item's cell moved on";
  for (ui::CollectionViewCell* cell : view->visibleCells()) EXPECT_FALSE(cell->isHighlighted()) << "item " << cell->tag();
  dispatcher.touchEnded(0, {150, 120}, clock.now() + 0.1);
  EXPECT_EQ(model.selected, std::vector<IndexPath>{}) << "the press ended with the batch";
}

TEST_F(CollectionViewGrid, AReloadAsksForEverythingAgainAndKeepsTheViewOnTheContent) {
  // Scroll to the bottom so that shrinking content has an offset to pull back.
  view->setContentOffset({0, view->maximumOffset().y});
  // Selected without scrolling to it, so the reload is what must clear the selection.
  view->selectItem(collectionGridItem(95), false, ui::kCollectionViewScrollPositionNone);
  const int filled = model.cellsFilled;
  model.sections = CollectionViewTestModel::numbered(5, 200);
  view->reloadData();
  // Five items make two rows, 2 × 105 + 2 = 212 points, which is less than the 480-point view, so
  // the offset clamps to 0.
  EXPECT_EQ(view->contentOffset(), (Point{0, 0})) << "the content shrank under the view";
  EXPECT_EQ(shownItems(*view), (std::vector<int>{200, 201, 202, 203, 204}));
  // Each of the five new items is filled exactly once.
  EXPECT_EQ(model.cellsFilled, filled + 5);
  EXPECT_EQ(view->indexPathForSelectedItem(), std::nullopt) << "the selected item is gone";
  expectCellsShowTheirItems(*view, model);

  model.sections.clear();
  // With no sections at all there are no cells, and a point lookup finds nothing.
  view->reloadData();
  EXPECT_EQ(view->visibleCells().size(), 0u);
  EXPECT_EQ(view->numberOfSections(), 0);
  EXPECT_EQ(view->indexPathForItemAtPoint({10, 10}), std::nullopt);
}

// Three pages 300 points wide, side by side.
class CollectionViewPages : public CollectionViewGrid {
 protected:
  // Built as a five-item grid, then narrowed to 300 × 200 with a horizontal layout of 300 × 200
  // items and no spacing. Item n starts at x 300n, each page is one item, and the largest offset
  // is 1200.
  CollectionViewPages() : CollectionViewGrid(5) {
    view->setFrame({0, 0, 300, 200});
    view->setCollectionViewLayout(collectionFlowLayout({300, 200}, 0, ui::CollectionViewScrollDirection::Horizontal));
    view->setPagingEnabled(true);
  }
};

TEST_F(CollectionViewPages, ADragSettlesOnAPageAndOnlyThatPageHasACell) {
  EXPECT_EQ(shownItems(*view), std::vector<int>{0});
  // A slow drag two thirds of a page to the left rounds to the next page.
  drag({250, 100}, {50, 100}, 20, 0.05);
  // A second of frames lets the paging animation finish.
  main.advanceByFrames(1);
  EXPECT_EQ(view->contentOffset(), (Point{300, 0}));
  EXPECT_EQ(shownItems(*view), std::vector<int>{1});
  // The content offset is the content point at the view's top-left corner, which is item 1's
  // origin at x 300.
  EXPECT_EQ(view->indexPathForItemAtPoint(view->contentOffset()), collectionGridItem(1));

  // A quick flick a sixth of a page turns it too.
  drag({200, 100}, {150, 100}, 5);
  main.advanceByFrames(1);
  EXPECT_EQ(view->contentOffset(), (Point{600, 0}));
  // A slow small drag back falls back to the page it started on.
  drag({100, 100}, {200, 100}, 20, 0.05);
  main.advanceByFrames(1);
  EXPECT_EQ(view->contentOffset(), (Point{600, 0}));
  EXPECT_EQ(shownItems(*view), std::vector<int>{2});

  struct Case {
    const char* name;
    int item;
    unsigned position;
    double x;
  };
  // Each item fills the view exactly, so every position puts item n at x 300n. Right for item 3
  // gives 1200 − 300 = 900, and centring item 1 gives 450 − 150 = 300. The cases run in turn from
  // wherever the previous case left the view.
  for (const Case& c : std::vector<Case>{
           {"right", 3, ui::kCollectionViewScrollPositionRight, 900},
           {"centred horizontally", 1, ui::kCollectionViewScrollPositionCenteredHorizontally, 300},
           {"left", 4, ui::kCollectionViewScrollPositionLeft, 1200},
           {"right of the first", 0, ui::kCollectionViewScrollPositionRight, 0},
       }) {
    view->scrollToItem(collectionGridItem(c.item), c.position, false);
    EXPECT_EQ(view->contentOffset(), (Point{c.x, 0})) << c.name;
    EXPECT_EQ(shownItems(*view), std::vector<int>{c.item}) << c.name;
  }
}

// Album tiles as the gallery's list lays them out: every section's tiles flow on in one grid of
// C columns, the next section's first tile right after the previous section's last one; a tile
// can be shown faded. It counts its preparations and the bounds changes it was asked about.
class CollectionViewFlowingTiles : public ui::CollectionViewLayout {
 public:
  CollectionViewFlowingTiles(int columns, ui::Size tile, double gap) : m_columns(columns), m_tile(tile), m_gap(gap) {}

  // Frames are rebuilt from scratch each time. placed counts items across all sections, so an
  // empty section takes no room. With 3 columns, 100 × 80 tiles and a 4-point gap, placed 2 gives
  // x = 2 × 104 = 208 and y 0, and placed 3 gives x 0 and y 84.
  void prepareLayout() override {
    ++preparations;
    m_frames.clear();
    int placed = 0;
    for (int section = 0; section < collectionView()->numberOfSections(); ++section) {
      for (int item = 0; item < collectionView()->numberOfItems(section); ++item, ++placed) {
        m_frames[collectionGridItem(item, section)] = {(placed % m_columns) * (m_tile.width + m_gap), (placed / m_columns) * (m_tile.height + m_gap),
                                             m_tile.width, m_tile.height};
      }
    }
    // Rounds up: four tiles in 3 columns give (4 + 2) / 3 = 2 rows.
    m_rows = (placed + m_columns - 1) / m_columns;
  }
  std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const override {
    std::vector<ui::CollectionViewLayoutAttributes> found;
    // Scans every frame, and results come out in the map's IndexPath order.
    for (const auto& [indexPath, frame] : m_frames) {
      if (ui::rectsOverlap(frame, rect)) found.push_back(attributes(indexPath, frame));
    }
    return found;
  }
  std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const override {
    auto found = m_frames.find(indexPath);
    // An index path that prepareLayout did not place has no attributes.
    if (found == m_frames.end()) return std::nullopt;
    return attributes(indexPath, found->second);
  }
  ui::Size collectionViewContentSize() const override {
    // The width follows the view's bounds, so there is nothing to scroll sideways. The height is
    // rows × 80 + (rows − 1) × 4; for two rows that is 164. With no rows, max keeps the gap term
    // at 0.
    return {collectionView()->bounds().size.width, m_rows * m_tile.height + std::max(0, m_rows - 1) * m_gap};
  }
  bool shouldInvalidateLayoutForBoundsChange(const Rect& oldBounds, const Rect& newBounds) const override {
    // The change is recorded and false is returned, so a scroll never leads to a fresh
    // preparation. The vector is mutable because this method is const.
    boundsChanges.emplace_back(oldBounds, newBounds);
    return false;
  }

  // Does not invalidate by itself; the caller must call invalidateLayout for the new count to take
  // effect.
  void setColumns(int columns) { m_columns = columns; }

  int preparations = 0;
  // The item given alpha 0.5 in its attributes. Every other item gets 1.
  std::optional<IndexPath> faded;
  mutable std::vector<std::pair<Rect, Rect>> boundsChanges;

 private:
  ui::CollectionViewLayoutAttributes attributes(const IndexPath& indexPath, const Rect& frame) const {
    return {indexPath, frame, faded == indexPath ? 0.5 : 1.0, false};
  }

  int m_columns;
  ui::Size m_tile;
  double m_gap;
  // Kept by index path, so a lookup for one item is a map find, not a scan.
  std::map<IndexPath, Rect> m_frames;
  int m_rows = 0;
};

TEST(CollectionViewCustomLayout, TheViewShowsWhatTheLayoutSaysAndPreparesItOncePerInvalidation) {
  // Tiles in sections 0 and 5 of seven, two each; 3 columns.
  CollectionViewTestModel model({{10, 11}, {}, {}, {}, {}, {50, 51}, {}});
  // Three 100-point tiles and two 4-point gaps make 308 points, exactly the view's width.
  auto tiles = std::make_unique<CollectionViewFlowingTiles>(3, ui::Size{100, 80}, 4);
  // Keep a plain pointer before ownership moves into the view, so the test can still reach the
  // layout.
  CollectionViewFlowingTiles* layout = tiles.get();
  layout->faded = collectionGridItem(1, 5);
  ui::CollectionView view({0, 0, 308, 60}, std::move(tiles));
  model.attach(view);

  EXPECT_EQ(view.layoutAttributesForItem(collectionGridItem(0, 5))->frame, (Rect{208, 0, 100, 80})) << "the third tile: row 0, column 2";
  EXPECT_EQ(view.layoutAttributesForItem(collectionGridItem(1, 5))->frame, (Rect{0, 84, 100, 80})) << "the fourth tile: row 1, column 0";
  EXPECT_EQ(view.contentSize(), (ui::Size{308, 164}));
  // The view is 60 points high and row 1 starts at 84, so only row 0 shows.
  EXPECT_EQ(shownItems(view), (std::vector<int>{10, 11, 50})) << "the first row";
  EXPECT_EQ(view.indexPathForItemAtPoint({250, 40}), collectionGridItem(0, 5));
  expectCellsShowTheirItems(view, model);

  const int preparations = layout->preparations;
  // The view now spans 84 to 144. Row 0 ends at 80, so only row 1 remains.
  view.setContentOffset({0, 84});
  EXPECT_EQ(layout->preparations, preparations) << "a scroll is no reason to prepare again";
  ASSERT_FALSE(layout->boundsChanges.empty());
  EXPECT_EQ(layout->boundsChanges.back().second, (Rect{0, 84, 308, 60})) << "though the layout was asked";
  EXPECT_EQ(shownItems(view), (std::vector<int>{51})) << "only the second row is in view";
  EXPECT_EQ(view.cellForItemAtIndexPath(collectionGridItem(1, 5))->alpha(), 0.5) << "the layout's attributes reach the cell";

  // With 2 columns, placed 2 (item 0 of section 5) falls to row 1, column 0, at y 84.
  layout->setColumns(2);
  layout->invalidateLayout();
  layout->invalidateLayout();
  // Runs the preparation the invalidations left pending.
  view.layoutIfNeeded();
  EXPECT_EQ(layout->preparations, preparations + 1) << "two invalidations, one preparation";
  EXPECT_EQ(shownItems(view), (std::vector<int>{50, 51}));
  EXPECT_EQ(view.cellForItemAtIndexPath(collectionGridItem(0, 5))->frame(), (Rect{0, 84, 100, 80})) << "the third tile now starts row 1";
  expectCellsShowTheirItems(view, model);
}

}  // namespace
