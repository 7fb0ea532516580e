// The tablet's table of tool groups: its heading and rows, the row a finger chooses reaching the
// delegate, and the panel as the screen shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Retouch/UIMenu/CreatorlessMenus/MainToolsViewIPadDelegate.h"
#include "Retouch/UIMenu/CreatorlessMenus/RetouchToolsViewIPad.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/ViewSnapshot.h"
#include "tests/platform/ui/ApplicationFixture.h"

namespace {

// Keeps every chosen index path in the order chosen.
class RecordingMainToolsViewIPadDelegate : public MainToolsViewIPadDelegate {
 public:
  void onActionSelectMainTools(const ui::IndexPath& indexPath) override { chosen.push_back(indexPath); }
  std::vector<ui::IndexPath> chosen;
};

// The texts a row's cell shows: the labels inside the views the panel adds to its content.
std::vector<std::string> retouchToolsRowTexts(ui::TableViewCell& cell) {
  std::vector<std::string> texts;
  // Looks exactly two levels deep: labels placed directly in the content view are not counted.
  for (const std::unique_ptr<ui::View>& added : cell.contentView().subviews())
    for (const std::unique_ptr<ui::View>& inner : added->subviews())
      if (auto* label = dynamic_cast<ui::Label*>(inner.get())) texts.push_back(label->text());
  return texts;
}

class RetouchToolsViewIPadTest : public uitest::ApplicationTest {
 protected:
  // Tall enough for the half-height table to show every row.
  RetouchToolsViewIPad panel{ui::Rect{0, 0, 200, 768}};
};

// The heading sits at (10, 10, 100, 40) and the table starts under it at y 50. The table is 384
// high, half of the panel's 768, and its six rows are 60 each.
TEST_F(RetouchToolsViewIPadTest, AToolsHeadingOverAHalfHeightTableOfTheToolGroups) {
  auto* heading = dynamic_cast<ui::Label*>(panel.subviews().front().get());
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->text(), "Tools");
  EXPECT_EQ(heading->frame(), ui::Rect(10, 10, 100, 40));

  ui::TableView& table = panel.tableView();
  EXPECT_EQ(table.frame(), ui::Rect(0, 50, 200, 384));
  const std::vector<std::string> groups{"Removal", "Retouch tools", "Adjustments  >", "Brushes", "Crop", "Rotate/Flip"};
  ASSERT_EQ(table.numberOfRows(0), static_cast<int>(groups.size()));
  for (int row = 0; row < table.numberOfRows(0); ++row) {
    EXPECT_EQ(table.rectForRow({0, row}).size.height, 60) << row;
    ui::TableViewCell* cell = table.cellForRow({0, row});
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(retouchToolsRowTexts(*cell), std::vector<std::string>{groups[static_cast<size_t>(row)]});
    EXPECT_EQ(cell->reuseIdentifier(), "SimpleTableItem");
    EXPECT_EQ(cell->tag(), 1);
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  }
}

// After a reload, row 2's reused cell still yields a single text.
TEST_F(RetouchToolsViewIPadTest, AReloadedTableShowsEachRowsTextOnce) {
  ui::TableView& table = panel.tableView();
  table.reloadData();
  ui::TableViewCell* cell = table.cellForRow({0, 2});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(retouchToolsRowTexts(*cell), std::vector<std::string>{"Adjustments  >"})
      << "a reused cell does not pile up rows";
}

TEST_F(RetouchToolsViewIPadTest, TheRowAFingerChoosesReachesTheDelegate) {
  RecordingMainToolsViewIPadDelegate delegate;
  panel.setDelegate(&delegate);
  ui::TouchDispatcher dispatcher(panel);
  for (const int row : {3, 0, 5}) {
    // Aims at the middle of a row from the table's top at 50: row 3 gives y = 50 + 180 + 30 = 260,
    // assuming the table is not scrolled.
    const ui::Point point{50, 50 + 60.0 * row + 30};
    dispatcher.touchBegan(0, point, clock.now());
    dispatcher.touchEnded(0, point, clock.now() + 0.1);
    // Advancing a second between taps keeps each one a separate touch.
    clock.advance(1);
  }
  EXPECT_EQ(delegate.chosen, (std::vector<ui::IndexPath>{{0, 3}, {0, 0}, {0, 5}}));

  // Once the delegate is cleared, a further tap must leave the count at three.
  panel.setDelegate(nullptr);
  dispatcher.touchBegan(0, {50, 110}, clock.now());
  dispatcher.touchEnded(0, {50, 110}, clock.now() + 0.1);
  EXPECT_EQ(delegate.chosen.size(), 3u) << "without a delegate the choice goes nowhere";
}

// Renders a 200 x 480 panel, writes it to the output folder and compares it with the stored
// reference image.
TEST_F(RetouchToolsViewIPadTest, ThePanelLooksAsAPersonApproved) {
  RetouchToolsViewIPad shown({0, 0, 200, 480});
  const ui::ImagePtr image = ui::imageWithView(shown);
  ASSERT_TRUE(image);
  image->picture()->writePNG(outputPath("retouch_tools_view_ipad.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*image->picture(), "retouch_tools_view_ipad"));
}

}  // namespace
