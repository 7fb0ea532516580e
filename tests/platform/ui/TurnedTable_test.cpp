// A table turned a quarter to run sideways, its cells turned back upright: placing a turned view
// by the extent it shows, cells filling their rows, taps reaching rows and buttons in them, and a
// drag across the screen scrolling the turned list.
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatcher.h"

#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ui::AffineTransform;
using ui::IndexPath;
using ui::Point;
using ui::Rect;

// setFrameAroundTransform sizes the bounds so that the transformed view shows exactly the given
// frame. A quarter turn swaps width and height, a half turn keeps them, and doubling across halves
// the width, 100 to 50. frame() then reports that shown extent.
TEST(TurnedView, ATransformedViewCoversTheFrameItIsPlacedAround) {
  struct Case {
    const char* name;
    AffineTransform transform;
    Rect frame;
    ui::Size bounds;
  };
  for (const Case& c : std::vector<Case>{
           {"untransformed", AffineTransform::identity(), {10, 20, 300, 80}, {300, 80}},
           {"a quarter turn back", AffineTransform::rotation(-M_PI / 2), {10, 20, 300, 80}, {80, 300}},
           {"a quarter turn on", AffineTransform::rotation(M_PI / 2), {0, 40, 62, 150}, {150, 62}},
           {"a half turn", AffineTransform::rotation(M_PI), {5, 5, 40, 30}, {40, 30}},
           {"doubled across", AffineTransform::scaling(2, 1), {0, 0, 100, 50}, {50, 50}},
       }) {
    ui::View view({0, 0, 1, 1});
    view.setTransform(c.transform);
    view.setFrameAroundTransform(c.frame);
    EXPECT_EQ(view.bounds().size, c.bounds) << c.name;
    EXPECT_EQ(view.frame(), c.frame) << c.name << ": the shown extent";
  }
  // An eighth of a turn shows no rectangle of the frame's sides: placed as by setFrame.
  ui::View slanted({0, 0, 1, 1});
  slanted.setTransform(AffineTransform::rotation(M_PI / 4));
  slanted.setFrameAroundTransform({0, 0, 40, 20});
  EXPECT_EQ(slanted.bounds().size, (ui::Size{40, 20}));
}

// A strip of 30 rows 60 points long, each an upright cell with a button.
class TurnedTableSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // 30 rows of 60 points give 1800 points of content along the table's length.
  int numberOfRows(ui::TableView&, int) override { return 30; }
  // A new cell is turned +π/2 to undo the table's −π/2, and gets its 60 by 60 button once. A
  // reused cell keeps its old button.
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const IndexPath& indexPath) override {
    std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell("Cell");
    if (!cell) {
      cell = std::make_unique<ui::TableViewCell>("Cell");
      cell->setTransform(AffineTransform::rotation(M_PI / 2));
      auto button = std::make_unique<ui::Button>(Rect{0, 0, 60, 60});
      button->addTarget(this, [this](ui::Control& sender) { pressed.push_back(sender.tag()); },
                        ui::kControlEventTouchUpInside);
      cell->contentView().addSubview(std::move(button));
    }
    for (const auto& view : cell->contentView().subviews()) {
      // The tag is set on every call, because a dequeued cell's button still carries the row it
      // showed before. The press records that tag.
      if (dynamic_cast<ui::Button*>(view.get())) view->setTag(indexPath.row);
    }
    return cell;
  }
  double heightForRow(ui::TableView&, const IndexPath&) override { return 60; }
  void didSelectRow(ui::TableView&, const IndexPath& indexPath) override { selected.push_back(indexPath.row); }

  std::vector<int> pressed, selected;
};

class TurnedTable : public ::testing::Test {
 protected:
  // The strip covers (0, 100, 300, 150) of the root.
  TurnedTable() {
    // The strip starts at 1 by 1. The transform must be set before setFrameAroundTransform, which
    // sizes the bounds against it, here to 150 by 300.
    auto strip = std::make_unique<ui::TableView>(Rect{0, 0, 1, 1});
    strip->setTransform(AffineTransform::rotation(-M_PI / 2));
    strip->setFrameAroundTransform({0, 100, 300, 150});
    strip->setSeparatorColor(std::nullopt);
    // The root owns the table, and table only borrows it. Data source and delegate are set after
    // it is added, and the layout then loads the visible cells.
    table = static_cast<ui::TableView*>(root.addSubview(std::move(strip)));
    table->setDataSource(&source);
    table->setTableDelegate(&source);
    root.layoutIfNeeded();
  }
  // The touch's times come from the clock without advancing it first. Moving the run loop on by
  // 0.2 afterwards lets whatever the tap scheduled on it run.
  void tap(Point at) {
    dispatcher.touchBegan(0, at, clock.now());
    dispatcher.touchEnded(0, at, clock.now() + 0.1);
    main.advanceByFrames(0.2);
  }
  // The drag takes evenly spaced steps, each 1/60 s later on the clock, so the last step lands
  // exactly on to, where the touch also ends.
  void drag(Point from, Point to, int steps) {
    dispatcher.touchBegan(0, from, clock.now());
    for (int i = 1; i <= steps; ++i) {
      clock.advance(1.0 / 60);
      dispatcher.touchMoved(0, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, clock.now());
    }
    dispatcher.touchEnded(0, to, clock.now());
  }

  // The virtual main loop starts at time 5.0, and clock refers to its clock. Both are declared
  // before anything that reads them.
  testsupport::VirtualMainRunLoop main{5.0};
  platform::VirtualClock& clock = main.clock;
  ui::View root{Rect{0, 0, 400, 400}};
  ui::TouchDispatcher dispatcher{root};
  TurnedTableSource source;
  ui::TableView* table = nullptr;
};

// The table's own width is the strip's 150-point height, and its 300-point length holds 300 / 60 =
// 5 rows. Each upright cell is 60 by 150 and covers its row. Its content's top-left is at x 60 ×
// row on screen, at the strip's top, y 100.
TEST_F(TurnedTable, RowsRunLeftToRightAndEachUprightCellIsARowLongAndTheStripHigh) {
  EXPECT_EQ(table->bounds().size, (ui::Size{150, 300})) << "the table's own width is the strip's height";
  EXPECT_EQ(table->visibleCells().size(), 5u);
  for (int row : {0, 3}) {
    ui::TableViewCell* cell = table->cellForRow({0, row});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->bounds().size, (ui::Size{60, 150})) << "row " << row;
    EXPECT_EQ(cell->frame(), table->rectForRow({0, row})) << "row " << row << " covers its row";
    const Point topLeft = cell->contentView().convertPoint({0, 0}, nullptr);
    EXPECT_NEAR(topLeft.x, 60.0 * row, 1e-9) << "row " << row;
    EXPECT_NEAR(topLeft.y, 100, 1e-9) << "row " << row;
  }
}

// (130, 200) lies in row 2, which spans x 120 to 180, below the button's y 100 to 160. (250, 130)
// hits row 4's button, which takes the tap instead of the row.
TEST_F(TurnedTable, TapsReachTheRowUnderTheFingerAndTheButtonsInIt) {
  tap({130, 200});  // row 2, below its button
  EXPECT_EQ(source.selected, (std::vector<int>{2}));
  tap({250, 130});  // row 4's button
  EXPECT_EQ(source.pressed, (std::vector<int>{4}));
  EXPECT_EQ(source.selected, (std::vector<int>{2})) << "the button took the tap";
}

// Ten steps of 15 points put the first step at x 235. The remaining 235 − 100 = 135 points become
// the offset along the table's length. The release is still moving, so the table keeps gliding
// past 150 over the next frames, within its maximum offset.
TEST_F(TurnedTable, ADragAcrossTheScreenScrollsTheStripAndADragAlongItDoesNot) {
  drag({250, 200}, {100, 200}, 10);
  // The drag starts on the first step past the threshold (x 235) and follows the finger from there.
  EXPECT_NEAR(table->contentOffset().y, 135, 1e-6) << "the content follows the finger";
  EXPECT_EQ(table->contentOffset().x, 0) << "nothing leaks into the other axis";
  EXPECT_TRUE(table->isDecelerating()) << "a moving release glides on";
  main.advanceByFrames(5);
  const double rested = table->contentOffset().y;
  EXPECT_GT(rested, 150);
  EXPECT_LE(rested, table->maximumOffset().y);
  EXPECT_EQ(table->contentOffset().x, 0);
  EXPECT_EQ(source.selected, std::vector<int>{}) << "a drag selects nothing";

  // A vertical drag runs along the table's width, so nothing scrolls. It begins on row 3's button,
  // which spans y 100 to 160, and ends at y 240, off the button, so no press is recorded.
  drag({200, 130}, {200, 240}, 10);
  EXPECT_EQ(table->contentOffset().y, rested) << "a drag along the strip's height scrolls nothing";
  EXPECT_EQ(source.pressed, std::vector<int>{}) << "the finger left the button it began on";
}

}  // namespace
