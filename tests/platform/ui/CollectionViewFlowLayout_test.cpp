// The flow layout: item sizes, spacings, insets and both scroll directions turned into frames and
// a content size, sizes and insets the delegate answers, and new frames after a setting changes.
#include "CollectionViewTestModel.h"

#include "platform/ui/CollectionViewFlowLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using collectiontest::CollectionViewTestModel;
using ui::CollectionViewScrollDirection;
using ui::IndexPath;
using ui::Rect;
using ui::Size;

// One layout scenario: the uniform settings, the item count of each section, and delegate answers
// that override itemSize for some items and the inset for some sections. frames holds the wanted
// frames for the listed items only, not for every item.
struct CollectionFlowLayoutCase {
  std::string name;
  Size bounds;
  CollectionViewScrollDirection direction;
  Size itemSize;
  double lineSpacing, interitemSpacing;
  ui::EdgeInsets inset;
  std::vector<int> counts;
  std::map<IndexPath, Size> delegateSizes;
  std::map<int, ui::EdgeInsets> delegateInsets;
  std::vector<std::pair<IndexPath, Rect>> frames;
  Size contentSize;
};

// The section defaults to 0.
IndexPath flowItem(int item, int section = 0) { return IndexPath::forItem(item, section); }

TEST(CollectionViewFlowLayout, PlacesItemsInLinesOfTheScrollDirection) {
  // In the horizontal cases a line runs down the view. For 60 x 90 items in a view 200 high, 90 +
  // 10 + 90 = 190 fits and a third item would need 290, so there are two a column. Columns are 60
  // + 5 apart at x 0, 65 and 130, and 5 items fill three columns, 190 wide.
  const auto vertical = CollectionViewScrollDirection::Vertical, horizontal = CollectionViewScrollDirection::Horizontal;
  // First case: 3 x 105 + 2 x 2 = 319 fits in 320, so three a row at x 0, 107 and 214, and 7 items
  // make 3 rows, 319 high. Second case: the insets read top, left, bottom, right and leave 290
  // across, where 100 + 10 + 100 fits but a third item would not. Its rows sit at y 20 and 80 and
  // the content is 20 + 50 + 10 + 50 + 5 = 135 high. In the delegate case the line is 40 thick, so
  // the 20-high item starts at 10 and the 30-high one at 5.
  const std::vector<CollectionFlowLayoutCase> cases{
      {"three a row at 320 points, 2 apart: the space left over stays at the end",
       {320, 480}, vertical, {105, 105}, 2, 2, {}, {7}, {}, {},
       {{flowItem(0), {0, 0, 105, 105}}, {flowItem(1), {107, 0, 105, 105}}, {flowItem(2), {214, 0, 105, 105}},
        {flowItem(3), {0, 107, 105, 105}}, {flowItem(6), {0, 214, 105, 105}}},
       {320, 319}},
      {"insets narrow the line and pad the section",
       {320, 480}, vertical, {100, 50}, 10, 10, {20, 15, 5, 15}, {3}, {}, {},
       {{flowItem(0), {15, 20, 100, 50}}, {flowItem(1), {125, 20, 100, 50}}, {flowItem(2), {15, 80, 100, 50}}},
       {320, 135}},
      {"pages side by side",
       {300, 200}, horizontal, {300, 200}, 0, 0, {}, {3}, {}, {},
       {{flowItem(0), {0, 0, 300, 200}}, {flowItem(2), {600, 0, 300, 200}}},
       {900, 200}},
      {"columns scrolling sideways: items down a column, columns the line spacing apart",
       {300, 200}, horizontal, {60, 90}, 5, 10, {}, {5}, {}, {},
       {{flowItem(0), {0, 0, 60, 90}}, {flowItem(1), {0, 100, 60, 90}}, {flowItem(2), {65, 0, 60, 90}},
        {flowItem(4), {130, 0, 60, 90}}},
       {190, 200}},
      {"an item longer than the line has a line of its own",
       {100, 300}, vertical, {150, 40}, 10, 10, {}, {2}, {}, {},
       {{flowItem(0), {0, 0, 150, 40}}, {flowItem(1), {0, 50, 150, 40}}},
       {100, 90}},
      {"sections follow each other within their insets; an empty one takes no room",
       {200, 400}, vertical, {80, 30}, 10, 10, {5, 5, 5, 5}, {2, 0, 1}, {}, {},
       {{flowItem(0), {5, 5, 80, 30}}, {flowItem(1), {95, 5, 80, 30}}, {flowItem(0, 2), {5, 45, 80, 30}}},
       {200, 80}},
      {"sizes from the delegate, centred across a line as thick as its thickest item",
       {200, 400}, vertical, {40, 40}, 0, 10, {}, {3},
       {{flowItem(0), {40, 20}}, {flowItem(2), {40, 30}}}, {},
       {{flowItem(0), {0, 10, 40, 20}}, {flowItem(1), {50, 0, 40, 40}}, {flowItem(2), {100, 5, 40, 30}}},
       {200, 40}},
      {"a section's insets from the delegate",
       {200, 400}, vertical, {50, 50}, 0, 0, {}, {1, 1}, {}, {{1, {10, 20, 0, 0}}},
       {{flowItem(0), {0, 0, 50, 50}}, {flowItem(0, 1), {20, 60, 50, 50}}},
       {200, 110}},
      {"a line exactly full at fractional sizes keeps all its items",
       {100, 100}, vertical, {100.0 / 3, 10}, 0, 0, {}, {3}, {}, {},
       {{flowItem(2), {200.0 / 3, 0, 100.0 / 3, 10}}},
       {100, 10}},
  };
  for (const CollectionFlowLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<int>> sections;
    // Every item number is 0 here, since these cases check frames, not which number a cell shows.
    for (int count : c.counts) sections.push_back(std::vector<int>(count, 0));
    CollectionViewTestModel model(sections);
    model.sizes = c.delegateSizes;
    model.insets = c.delegateInsets;
    // All settings go on the layout before the view takes it, so the first layout already uses
    // them.
    auto layout = std::make_unique<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(c.direction);
    layout->setItemSize(c.itemSize);
    layout->setMinimumLineSpacing(c.lineSpacing);
    layout->setMinimumInteritemSpacing(c.interitemSpacing);
    layout->setSectionInset(c.inset);
    ui::CollectionView view({{0, 0}, c.bounds}, std::move(layout));
    // This makes the model delegate and data source, so the size and inset maps must be filled
    // before this call, as they are just above.
    model.attach(view);
    for (const auto& [indexPath, frame] : c.frames) {
      const auto attributes = view.layoutAttributesForItem(indexPath);
      ASSERT_TRUE(attributes) << "item " << indexPath.item() << " of section " << indexPath.section;
      EXPECT_EQ(attributes->frame, frame) << "item " << indexPath.item() << " of section " << indexPath.section;
      EXPECT_EQ(attributes->indexPath, indexPath);
    }
    EXPECT_EQ(view.contentSize(), c.contentSize);
    // c.counts.back() is the last section's count, so this index is one past its last item; every
    // case needs at least one section.
    EXPECT_FALSE(view.layoutAttributesForItem(flowItem(c.counts.back(), int(c.counts.size()) - 1))) << "past the last item";
    // Likewise, a section index equal to the number of sections is past the end.
    EXPECT_FALSE(view.layoutAttributesForItem(flowItem(0, int(c.counts.size())))) << "past the last section";
    // This also checks each cell's frame against its attributes, and that cells exist for exactly
    // the items overlapping the bounds.
    collectiontest::expectCellsShowTheirItems(view, model);
  }
}

TEST(CollectionViewFlowLayout, TheItemsInARectangleAreThoseOverlappingIt) {
  CollectionViewTestModel model(CollectionViewTestModel::numbered(30));
  auto layout = std::make_unique<ui::CollectionViewFlowLayout>();
  layout->setItemSize({100, 100});
  layout->setMinimumLineSpacing(10);
  layout->setMinimumInteritemSpacing(0);
  // Items 100 wide with no spacing across fill 300 exactly, three a line. Lines are 110 apart, so
  // line n spans y 110n to 110n + 100.
  ui::CollectionView view({0, 0, 300, 250}, std::move(layout));
  model.attach(view);
  // The layout's order is not assumed, so the numbers are sorted before comparing.
  auto itemsIn = [&](const Rect& rect) {
    std::vector<int> items;
    for (const auto& attributes : view.collectionViewLayout().layoutAttributesForElementsInRect(rect)) items.push_back(attributes.indexPath.item());
    std::sort(items.begin(), items.end());
    return items;
  };
  // y 100 to 110 is exactly the gap; a rectangle that only touches a line's edge does not overlap
  // it.
  EXPECT_EQ(itemsIn({0, 100, 300, 10}), std::vector<int>{}) << "only the gap between two lines";
  EXPECT_EQ(itemsIn({0, 105, 300, 10}), (std::vector<int>{3, 4, 5})) << "touching the second line's top";
  // x 150 to 160 is the middle column. y 215 to 415 starts in the gap after the second line and
  // meets the third line (y 220 to 320, item 7) and the fourth (y 330 to 430, item 10).
  EXPECT_EQ(itemsIn({150, 215, 10, 200}), (std::vector<int>{7, 10})) << "a strip down the middle column, ending in a gap";
  // 30 items make 10 lines, and the last one spans y 990 to 1090, holding items 27 to 29.
  EXPECT_EQ(itemsIn({0, 1000, 300, 100}), (std::vector<int>{27, 28, 29})) << "the last line";
  // This rectangle starts at 1090, the last line's bottom edge, so it only touches that line.
  EXPECT_EQ(itemsIn({0, 1090, 300, 100}), std::vector<int>{}) << "below the content, touching the last line";
}

TEST(CollectionViewFlowLayout, ChangingASettingMovesTheCellsInViewAndShowsTheItemsNowInView) {
  CollectionViewTestModel model(CollectionViewTestModel::numbered(40));
  auto flow = std::make_unique<ui::CollectionViewFlowLayout>();
  // A raw pointer kept before the view takes ownership; it stays valid as long as view lives.
  ui::CollectionViewFlowLayout* layout = flow.get();
  layout->setItemSize({100, 100});
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  ui::CollectionView view({0, 0, 300, 200}, std::move(flow));
  model.attach(view);
  // 100-point squares in 300 x 200 give three a line and two lines.
  EXPECT_EQ(view.visibleCells().size(), 6u);

  layout->setItemSize({50, 50});
  // layoutIfNeeded applies the pending setting change before the cells are counted.
  view.layoutIfNeeded();
  EXPECT_EQ(view.visibleCells().size(), 24u) << "six a line, four lines";
  // 40 items at six a line make 7 lines, the last with 4 items, for 7 x 50 = 350 points.
  EXPECT_EQ(view.contentSize(), (Size{300, 350}));
  collectiontest::expectCellsShowTheirItems(view, model);

  layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
  view.layoutIfNeeded();
  EXPECT_EQ(view.contentSize(), (Size{500, 200})) << "four a column, ten columns";
  // With four a column, item 5 is the second item of the second column.
  EXPECT_EQ(view.cellForItemAtIndexPath(flowItem(5))->frame(), (Rect{50, 50, 50, 50}));
  collectiontest::expectCellsShowTheirItems(view, model);

  view.setFrame({0, 0, 300, 100});
  view.layoutIfNeeded();
  // At 100 high only two fit a column, so 40 items need 20 columns of 50.
  EXPECT_EQ(view.contentSize(), (Size{1000, 100})) << "a new size lays the items out again";
  collectiontest::expectCellsShowTheirItems(view, model);
}

}  // namespace
