// A reused table cell shedding the views its data source added for the row it showed before, and
// keeping the background colour the data source gave it.
#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

namespace {

TEST(TableViewCellContent, RemovingAddedContentKeepsTheCellsOwnLabelAndImageView) {
  ui::TableViewCell cell("Cell");
  cell.setFrame({0, 0, 200, 44});
  cell.textLabel().setText("own");
  cell.contentView().addSubview(std::make_unique<ui::View>(ui::Rect{0, 0, 10, 10}));
  cell.contentView().addSubview(std::make_unique<ui::Label>(ui::Rect{10, 0, 50, 20}));
  cell.removeAddedContent();
  ASSERT_EQ(cell.contentView().subviews().size(), 2u);
  for (const auto& view : cell.contentView().subviews()) {
    EXPECT_TRUE(view.get() == &cell.textLabel() || view.get() == &cell.imageView());
  }
  cell.setNeedsLayout();
  cell.layoutIfNeeded();  // lays out the label and image view it still has
  EXPECT_EQ(cell.textLabel().text(), "own");
}

TEST(TableViewCellContent, AnUnselectedColourSetByTheDataSourceOutlastsSelectionChanges) {
  ui::TableViewCell cell("Cell");
  EXPECT_EQ(cell.backgroundColor(), ui::Color::white());
  cell.setBackgroundColor(ui::Color::clear());
  EXPECT_EQ(cell.backgroundColor(), ui::Color::clear());
  cell.setSelected(true, false);
  EXPECT_EQ(cell.backgroundColor(), cell.selectedBackgroundColor());
  cell.setSelected(false, false);
  cell.setHighlighted(false);
  EXPECT_EQ(cell.backgroundColor(), ui::Color::clear()) << "as a table leaves a row it lays out";
}

}  // namespace
