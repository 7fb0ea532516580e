// The tablet's layers list: its heading, its four placeholder rows, the background frame that
// wins, and cells reused while it scrolls.
#include "Retouch/Sources/Controls/LayersViewIPad.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks LayersViewIPad, a grey panel with a "Layers" heading above a table of four rows. Each row
// is one row view holding a red placeholder image and a name label. LayersViewIPadTestApi reaches
// the m_tableView member, and layersViewRow walks a cell's content view to count the row views and
// pick out the last placeholder and name. A second frame passed to the constructor decides the
// panel's frame and so the table's height below the 50-point heading. Scrolling to the end and
// back checks that a reused cell keeps only the view for its new row.
class LayersViewIPadTestApi {
 public:
  static ui::TableView& table(LayersViewIPad& list) { return *list.m_tableView; }
};

namespace {

struct LayersViewRow {
  const ui::ImageView* placeholder = nullptr;
  const ui::Label* name = nullptr;
  size_t rowViews = 0;
};

// What a cell shows: its row views, and the placeholder and name of the last one.
LayersViewRow layersViewRow(ui::TableViewCell& cell) {
  LayersViewRow row;
  for (const auto& part : cell.contentView().subviews()) {
    // The cell's built-in label and image view are skipped, so only the row views the list adds
    // are counted.
    if (part.get() == &cell.textLabel() || part.get() == &cell.imageView()) continue;
    ++row.rowViews;
    for (const auto& piece : part->subviews()) {
      if (auto* image = dynamic_cast<const ui::ImageView*>(piece.get())) row.placeholder = image;
      if (auto* label = dynamic_cast<const ui::Label*>(piece.get())) row.name = label;
    }
  }
  return row;
}

class LayersViewIPadTest : public ::testing::Test {
 protected:
  testsupport::VirtualMainRunLoop runLoop{1.0};
};

TEST_F(LayersViewIPadTest, FourPlaceholderRowsUnderTheHeading) {
  LayersViewIPad list({0, 0, 300, 600});
  list.layoutIfNeeded();
  EXPECT_EQ(list.backgroundColor(), (ui::Color{2.0 / 3, 2.0 / 3, 2.0 / 3, 1}));
  auto* heading = dynamic_cast<const ui::Label*>(list.subviews().at(0).get());
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->text(), "Layers");
  EXPECT_EQ(heading->frame(), ui::Rect(10, 10, 100, 30));

  ui::TableView& table = LayersViewIPadTestApi::table(list);
  // The table starts 50 below the top and takes the rest of the height: 600 - 50 = 550.
  EXPECT_EQ(table.frame(), ui::Rect(0, 50, 300, 550));
  ASSERT_EQ(table.numberOfRows(0), 4);
  // Only the second row is named Layer2; the other three are Layer1.
  const std::vector<std::string> names = {"Layer1", "Layer2", "Layer1", "Layer1"};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(table.rectForRow({0, r}).size.height, LayersViewIPad::KCellHeight);
    ui::TableViewCell* cell = table.cellForRow({0, r});
    ASSERT_TRUE(cell);
    const LayersViewRow row = layersViewRow(*cell);
    EXPECT_EQ(row.rowViews, 1u);
    ASSERT_TRUE(row.placeholder && row.name);
    EXPECT_EQ(row.placeholder->frame(), ui::Rect(10, 5, 80, 90));
    EXPECT_EQ(row.placeholder->backgroundColor(), ui::Color(1, 0, 0, 1));
    EXPECT_EQ(row.name->text(), names[r]);
    EXPECT_EQ(row.name->frame(), ui::Rect(110, 20, 150, 60));
  }
}

TEST_F(LayersViewIPadTest, TheBackgroundFrameWins) {
  LayersViewIPad list({0, 0, 100, 100}, {724, 44, 300, 500});
  EXPECT_EQ(list.frame(), ui::Rect(724, 44, 300, 500));
  // The table's height follows the background frame, 500 - 50 = 450, not the first frame.
  EXPECT_EQ(LayersViewIPadTestApi::table(list).frame(), ui::Rect(0, 50, 300, 450));
}

// Two rows fit: scrolling hands the first rows' cells to the last ones, which must not keep them.
TEST_F(LayersViewIPadTest, AReusedCellShowsOnlyItsNewRow) {
  LayersViewIPad list({0, 0, 300, 250});
  ui::TableView& table = LayersViewIPadTestApi::table(list);
  list.layoutIfNeeded();
  table.setContentOffset(table.maximumOffset());
  list.layoutIfNeeded();
  for (const int r : {2, 3}) {
    ui::TableViewCell* cell = table.cellForRow({0, r});
    ASSERT_TRUE(cell) << r;
    const LayersViewRow row = layersViewRow(*cell);
    // One row view per cell means the view of the row the cell showed before was taken out on
    // reuse.
    EXPECT_EQ(row.rowViews, 1u) << r;
    ASSERT_TRUE(row.name);
    EXPECT_EQ(row.name->text(), "Layer1");
  }
  table.setContentOffset({0, 0});
  list.layoutIfNeeded();
  // Back at the top, row 1 must again show Layer2 and not a name left over from the rows below.
  const LayersViewRow second = layersViewRow(*table.cellForRow({0, 1}));
  EXPECT_EQ(second.rowViews, 1u);
  ASSERT_TRUE(second.name);
  EXPECT_EQ(second.name->text(), "Layer2");
}

}  // namespace
