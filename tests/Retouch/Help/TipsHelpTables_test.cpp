// The tips and gesture tables: rows as high as their texts with fixed margins, taps that change
// nothing, and the "What's next" row that only highlights.
#include "HelpScreenFixture.h"
#include "Retouch/Help/TipsHelpTables.h"
#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

namespace {

// Adds to the help-screen fixture three shared steps: presenting a table inside a navigation
// controller on a phone, tapping a row through the window's touch dispatcher, and measuring a
// wrapped text.
class TipsHelpTablesTest : public HelpScreenTest {
 protected:
  // Presents a new Table without animation as the root of a navigation controller, then lets half
  // a second pass so the presentation has finished before the test looks at it.
  template <typename Table>
  Table& showTable() {
    usePhone();
    auto table = std::make_unique<Table>();
    // The raw pointer is taken before the unique_ptr is moved into the navigation controller,
    // because table is empty after the move.
    Table* shown = table.get();
    presenter().presentViewController(std::make_unique<ui::NavigationController>(std::move(table)), false);
    advance(0.5);
    return *shown;
  }
  // Touches the centre of the row in window coordinates, since converting to nullptr gives window
  // coordinates. It lifts the touch 0.05 s later and then lets a second pass, so any push or
  // highlight animation would have run out.
  void tapRow(ui::TableView& table, const ui::IndexPath& row) {
    const ui::Rect rect = table.rectForRow(row);
    const ui::Point at = table.convertPoint({rect.midX(), rect.midY()}, nullptr);
    window->touchDispatcher().touchBegan(0, at, clock.now());
    window->touchDispatcher().touchEnded(0, at, clock.now() + 0.05);
    advance(1.0);
  }
  // The height a wrapping label needs for text in this font at this width. Zero lines lifts the
  // line limit, and 10000 is only a cap high enough not to clip.
  static double textHeight(const std::string& text, const ui::Font& font, double width) {
    ui::Label label;
    label.setNumberOfLines(0);
    label.setFont(font);
    label.setText(text);
    return label.sizeThatFits({width, 10000}).height;
  }
};

TEST_F(TipsHelpTablesTest, RowHeightsFollowTheTextsWithTheirFixedMargins) {
  for (const std::string& tip : CantAchieveResult::tips())
    EXPECT_DOUBLE_EQ(makeTipRowView(tip)->frame().size.height, textHeight(tip, ui::Font::systemFont(14), 280) + 20);
  const double shortRow = makeTipRowView("Short.")->frame().size.height;
  EXPECT_GT(makeTipRowView(std::string(400, 'w') + " end")->frame().size.height, shortRow) << "a longer tip, a taller row";

  // A gesture row stacks the bold 18-point title over the 14-point body at width 320, with a
  // margin of 10 above, between and below them.
  const auto gesture = makeGestureRowView("Pinch", "Pinch your fingers together");
  const double title = textHeight("Pinch", ui::Font::boldSystemFont(18), 280);
  const double body = textHeight("Pinch your fingers together", ui::Font::systemFont(14), 280);
  EXPECT_DOUBLE_EQ(gesture->frame().size.height, 10 + title + 10 + body + 10);
  EXPECT_EQ(gesture->frame().size.width, 320);
}

TEST_F(TipsHelpTablesTest, TheTipsTableHasOneHeadedTipPerSection) {
  CantAchieveResult& tips = showTable<CantAchieveResult>();
  ui::TableView& table = tips.tableView();
  // Each of the three sections holds exactly one tip row, and the table gives it the height the
  // controller lists for that section.
  for (int section = 0; section < 3; ++section) {
    ASSERT_EQ(table.numberOfRows(section), 1);
    EXPECT_DOUBLE_EQ(table.rectForRow({section, 0}).size.height, tips.rowHeights(section)[0]);
  }
  // A tap must leave only the table on the navigation stack, and the tapped cell shows no
  // highlight.
  tapRow(table, {1, 0});
  EXPECT_EQ(tips.navigationController()->viewControllers().size(), 1u) << "a tap leads nowhere";
  ui::TableViewCell* cell = table.cellForRow({1, 0});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
}

TEST_F(TipsHelpTablesTest, TheGesturesTableEndsWithAWhatsNextRowThatOnlyHighlights) {
  TouchesHelpViewController& touches = showTable<TouchesHelpViewController>();
  ui::TableView& table = touches.tableView();
  EXPECT_EQ(table.numberOfRows(0), 4);
  EXPECT_EQ(table.numberOfRows(1), 1);
  // Row 2 stands for the four gesture rows, which take no highlight; the single row of section 1
  // highlights and carries a disclosure arrow.
  ui::TableViewCell* gesture = table.cellForRow({0, 2});
  ui::TableViewCell* next = table.cellForRow({1, 0});
  ASSERT_TRUE(gesture && next);
  EXPECT_EQ(gesture->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  EXPECT_EQ(next->selectionStyle(), ui::TableViewCellSelectionStyle::Default);
  EXPECT_EQ(next->accessoryType(), ui::TableViewCellAccessory::DisclosureIndicator);
  tapRow(table, {1, 0});
  EXPECT_EQ(touches.navigationController()->viewControllers().size(), 1u) << "selecting it does nothing";
  EXPECT_TRUE(touches.prefersStatusBarHidden());
  // Dismissing the controller and waiting a second leaves the presenter with nothing presented.
  touches.DismissController();
  advance(1.0);
  EXPECT_FALSE(presenter().presentedViewController());
}

}  // namespace
