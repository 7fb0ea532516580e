// Batches of updates: insertions, deletions, moves and reloads of items and sections keeping each
// cell on its item, the selection on its item and the view on the content; batches that do not
// add up.
#include "CollectionViewTestModel.h"

#include "platform/ui/CollectionViewFlowLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using collectiontest::CollectionViewTestModel;
using collectiontest::expectCellsShowTheirItems;
using collectiontest::shownItems;
using ui::IndexPath;

IndexPath updatedItem(int item, int section = 0) { return IndexPath::forItem(item, section); }

// Numbers from first up to, but not including, end.
std::vector<int> updatedRange(int first, int end) {
  std::vector<int> items;
  for (int i = first; i < end; ++i) items.push_back(i);
  return items;
}

// Three 105-point squares a row, rows 107 points apart, in a 320 x 480 view.
std::unique_ptr<ui::CollectionView> updatedGrid() {
  // In a view 480 high, 20 items make 7 rows and 7 x 105 + 6 x 2 = 747 points of content, so the
  // offset can reach 747 - 480 = 267.
  auto layout = std::make_unique<ui::CollectionViewFlowLayout>();
  layout->setItemSize({105, 105});
  layout->setMinimumLineSpacing(2);
  layout->setMinimumInteritemSpacing(2);
  return std::make_unique<ui::CollectionView>(ui::Rect{0, 0, 320, 480}, std::move(layout));
}

// One batch scenario: before and after are item numbers by section, and the selection is given by
// number. nullopt in selectedAfter means nothing is selected after the batch, and reloaded names
// numbers whose cells are filled again even if they stayed in view.
struct CollectionBatchCase {
  std::string name;
  std::vector<std::vector<int>> before;
  double startOffset;
  int selectedItem;  // the item (by number) selected before the batch
  std::optional<int> selectedAfter;
  std::function<void(ui::CollectionView&)> updates;
  std::vector<std::vector<int>> after;
  std::vector<int> reloaded;  // items whose cells must be filled again
};

TEST(CollectionViewUpdates, EveryCellStaysWithItsItemThroughABatch) {
  const std::vector<std::vector<int>> twenty{updatedRange(0, 20)};
  const std::vector<std::vector<int>> three{{0, 1, 2}, {10, 11, 12, 13}, {20, 21}};
  auto items = [](std::vector<int> numbers) { return std::vector<std::vector<int>>{numbers}; };
  // Places given to deletions, to moves' sources and to reloads count in the before data; places
  // given to insertions and to moves' targets count in the after data. So inserting at 5 and at 0
  // puts 100 at place 0 and 101 at place 5 of the result.
  const std::vector<CollectionBatchCase> cases{
      {"two deleted", twenty, 0, 5, 5, [](ui::CollectionView& view) { view.deleteItems({updatedItem(1), updatedItem(3)}); },
       items({0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}), {}},
      {"the selected one deleted", twenty, 0, 3, std::nullopt, [](ui::CollectionView& view) { view.deleteItems({updatedItem(3)}); },
       items({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}), {}},
      {"inserted at the start and in the middle", twenty, 0, 4, 4,
       [](ui::CollectionView& view) { view.insertItems({updatedItem(5), updatedItem(0)}); },
       items({100, 0, 1, 2, 3, 101, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}), {}},
      {"moved forward", twenty, 0, 2, 2, [](ui::CollectionView& view) { view.moveItem(updatedItem(2), updatedItem(10)); },
       items({0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 2, 11, 12, 13, 14, 15, 16, 17, 18, 19}), {}},
      {"moved from out of view to the start", twenty, 0, 0, 0, [](ui::CollectionView& view) { view.moveItem(updatedItem(18), updatedItem(0)); },
       items({18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19}), {}},
      {"deletions, an insertion, a move and a reload in one batch", twenty, 0, 6, 6,
       [](ui::CollectionView& view) {
         // Trace: without before places 0, 4 and 6 the items are 1, 2, 3, 5, 7 and so on. Number 6
         // then moves to after place 2 and 100 goes in at 0, giving 100, 1, 6, 2, 3, 5, 7 and so
         // on. Number 9 keeps its place but is reloaded.
         view.performBatchUpdates([&] {
           view.reloadItems({updatedItem(9)});
           view.deleteItems({updatedItem(0), updatedItem(4)});
           view.moveItem(updatedItem(6), updatedItem(2));
           view.insertItems({updatedItem(0)});
         });
       },
       items({100, 1, 6, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}), {9}},
      {"the last rows deleted while the view shows the end", twenty, 267, 1, 1,
       [](ui::CollectionView& view) { view.deleteItems({updatedItem(12), updatedItem(13), updatedItem(14), updatedItem(15), updatedItem(16),
                                                          updatedItem(17), updatedItem(18), updatedItem(19)}); },
       items(updatedRange(0, 12)), {}},
      {"a section inserted before the others", three, 0, 11, 11, [](ui::CollectionView& view) { view.insertSections({0}); },
       {{100, 101}, {0, 1, 2}, {10, 11, 12, 13}, {20, 21}}, {}},
      {"a section deleted", three, 0, 20, 20, [](ui::CollectionView& view) { view.deleteSections({1}); }, {{0, 1, 2}, {20, 21}}, {}},
      {"the last section moved first", three, 0, 21, 21, [](ui::CollectionView& view) { view.moveSection(2, 0); },
       {{20, 21}, {0, 1, 2}, {10, 11, 12, 13}}, {}},
      {"a section reloaded with other items", three, 0, 11, std::nullopt, [](ui::CollectionView& view) { view.reloadSections({1}); },
       {{0, 1, 2}, {30, 31, 32, 33, 34}, {20, 21}}, {}},
      {"an item moved into another section", three, 0, 0, 0,
       [](ui::CollectionView& view) { view.moveItem(updatedItem(0, 0), updatedItem(1, 2)); }, {{1, 2}, {10, 11, 12, 13}, {20, 0, 21}}, {}},
  };
  for (const CollectionBatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    CollectionViewTestModel model(c.before);
    std::unique_ptr<ui::CollectionView> view = updatedGrid();
    model.attach(*view);
    // The view is scrolled before the cells are recorded, so cellOf holds the cells in view at the
    // starting offset.
    view->setContentOffset({0, c.startOffset});
    std::map<int, ui::CollectionViewCell*> cellOf;
    // Tags are item numbers, unique in every case, so each number maps to one cell.
    for (ui::CollectionViewCell* cell : view->visibleCells()) cellOf[cell->tag()] = cell;
    std::optional<IndexPath> selectedPlace;
    for (int s = 0; s < int(c.before.size()); ++s) {
      for (int i = 0; i < int(c.before[s].size()); ++i) {
        // Each case's selected number is in its before data; this loop finds its place there.
        if (c.before[s][i] == c.selectedItem) selectedPlace = updatedItem(i, s);
      }
    }
    view->selectItem(selectedPlace, false, ui::kCollectionViewScrollPositionNone);
    // Fills counted from here on belong to the batch alone.
    const int filled = model.cellsFilled;

    // The model already answers with the after data when the update calls run.
    model.sections = c.after;
    c.updates(*view);

    expectCellsShowTheirItems(*view, model);
    int refilled = 0;
    for (ui::CollectionViewCell* cell : view->visibleCells()) {
      const int item = cell->tag();
      const bool reloaded = std::count(c.reloaded.begin(), c.reloaded.end(), item) > 0;
      // An item that was in view before and is not reloaded must keep the very same cell; any
      // other cell in view counts as one that had to be filled.
      if (cellOf.count(item) && !reloaded) {
        EXPECT_EQ(cell, cellOf[item]) << "item " << item << " keeps its cell";
      } else {
        ++refilled;
      }
    }
    // So cellForItem runs once for each such cell and never for a kept one.
    EXPECT_EQ(model.cellsFilled - filled, refilled) << "only cells new to their items are filled";
    std::optional<int> selectedAfter;
    // The selected place after the batch, mapped through the after data back to a number.
    if (std::optional<IndexPath> place = view->indexPathForSelectedItem()) selectedAfter = c.after[place->section][place->item()];
    EXPECT_EQ(selectedAfter, c.selectedAfter) << "the selection follows its item";
    for (ui::CollectionViewCell* cell : view->visibleCells()) {
      // Only the cell of the selected item may show as selected.
      EXPECT_EQ(cell->isSelected(), selectedAfter == cell->tag()) << "item " << cell->tag();
    }
    // In the case that deletes the last 8 items, the 12 left make 4 rows, 426 high, less than the
    // view, so the starting offset of 267 has to come back.
    EXPECT_GE(view->contentOffset().y, view->minimumOffset().y);
    EXPECT_LE(view->contentOffset().y, view->maximumOffset().y) << "the view stays on the content";
  }
}

TEST(CollectionViewUpdates, ABatchRunsOnceAtTheEndOfTheOutermostBlockThenItsCompletion) {
  CollectionViewTestModel model(CollectionViewTestModel::numbered(20));
  std::unique_ptr<ui::CollectionView> view = updatedGrid();
  model.attach(*view);
  std::vector<std::string> events;
  view->performBatchUpdates(
      [&] {
        model.sections[0].erase(model.sections[0].begin());
        // The model changes before the deletion is announced, inside the outer block.
        view->deleteItems({updatedItem(0)});
        // Scrolling inside the block sees the counts of before the batch, as the data source's
        // own count is already the new one.
        view->scrollToItem(updatedItem(19), ui::kCollectionViewScrollPositionBottom, false);
        // By the expected events, the nested batch's completion has already run when this call
        // returns, yet the count read next is still 20.
        view->performBatchUpdates(
            [&] {
              model.sections[0].insert(model.sections[0].begin(), 100);
              view->insertItems({updatedItem(0)});
            },
            [&](bool finished) { events.push_back(finished ? "inner finished" : "inner cut short"); });
        events.push_back(std::string("inside: ") + std::to_string(view->numberOfItems(0)) + " items");
      },
      [&](bool finished) { events.push_back(finished ? "finished" : "cut short"); });
  // The outer completion runs last, after its block has returned.
  EXPECT_EQ(events, (std::vector<std::string>{"inner finished", "inside: 20 items", "finished"}));
  // One item deleted and one inserted leaves 20.
  EXPECT_EQ(view->numberOfItems(0), 20);
  // Item 19 is in the last row, so scrolling it to the bottom reaches the largest offset, and the
  // batch leaves the view there.
  EXPECT_EQ(view->contentOffset().y, view->maximumOffset().y);
  expectCellsShowTheirItems(*view, model);
}

TEST(CollectionViewUpdates, ABatchThatDoesNotMatchTheDataIsLoggedAndEverythingReloaded) {
  CollectionViewTestModel model(CollectionViewTestModel::numbered(20));
  std::unique_ptr<ui::CollectionView> view = updatedGrid();
  model.attach(*view);
  // The model now holds 18 items numbered 50 to 67, while only one deletion is announced, so the
  // expected 20 - 1 = 19 does not match.
  model.sections = CollectionViewTestModel::numbered(18, 50);
  // Captures what the view writes to stderr during the deletion.
  testing::internal::CaptureStderr();
  view->deleteItems({updatedItem(0)});
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, testing::HasSubstr("section 0: 18 items after the batch, expected 19 (20 before, 1 deleted or moved away, 0 inserted or moved in)"));
  // After reloading everything the view shows the new numbers. Rows at 0, 107, 214, 321 and 428
  // within 480 points hold 15 items, 50 to 64.
  EXPECT_EQ(shownItems(*view), updatedRange(50, 65));
  expectCellsShowTheirItems(*view, model);
}

TEST(CollectionViewUpdates, BatchesThatCannotTurnTheCountsBeforeIntoThoseAfterAreRefusedWithTheirReason) {
  // before and after are item counts per section, not numbers. record fills a CollectionViewUpdate
  // directly, without a view.
  struct Case {
    const char* name;
    std::vector<int> before, after;
    std::function<void(ui::CollectionViewUpdate&)> record;
    const char* reason;
  };
  // As in the batches above, deletions and reloads name places before and insertions name places
  // after. So deleting item 3 of 3, or inserting item 4 into 4, falls outside. The section case
  // fails because 2 - 1 = 1 section is expected while 2 are given after.
  for (const Case& c : std::vector<Case>{
           {"an item past the end", {3}, {2}, [](auto& u) { u.deleteItem(updatedItem(3)); }, "deleted item 3 of section 0: not there before"},
           {"one item deleted twice", {3}, {2}, [](auto& u) { u.deleteItem(updatedItem(1)), u.deleteItem(updatedItem(1)); },
            "item 1 of section 0 deleted or moved twice"},
           {"an item moved and deleted", {3}, {2}, [](auto& u) { u.deleteItem(updatedItem(1)), u.moveItem(updatedItem(1), updatedItem(0)); },
            "item 1 of section 0 deleted or moved twice"},
           {"two items to one place", {3}, {5}, [](auto& u) { u.insertItem(updatedItem(4)), u.insertItem(updatedItem(4)); },
            "item 4 of section 0 inserted or moved to twice"},
           {"an insertion past the new end", {3}, {4}, [](auto& u) { u.insertItem(updatedItem(4)); }, "inserted item 4 of section 0: not there after"},
           {"an item reloaded and deleted", {3}, {2}, [](auto& u) { u.deleteItem(updatedItem(2)), u.reloadItem(updatedItem(2)); },
            "item 2 of section 0 reloaded and deleted or moved"},
           {"an item into an inserted section", {3}, {1, 3}, [](auto& u) { u.insertSection(0), u.insertItem(updatedItem(0, 0)); },
            "inserted item 0 of section 0, a section inserted or reloaded"},
           {"an item of a deleted section", {3, 1}, {1}, [](auto& u) { u.deleteSection(0), u.deleteItem(updatedItem(0, 0)); },
            "deleted item 0 of section 0, a section deleted or reloaded"},
           {"a section count that does not add up", {3, 1}, {3, 1}, [](auto& u) { u.deleteSection(1); },
            "2 sections after the batch, expected 1 (2 before, 1 deleted, 0 inserted)"},
           {"a section reloaded and moved", {3, 1}, {1, 3}, [](auto& u) { u.moveSection(0, 1), u.reloadSection(0); },
            "section 0 reloaded and deleted or moved"},
           {"a count that changed unannounced", {3}, {4}, [](auto&) {},
            "section 0: 4 items after the batch, expected 3 (3 before, 0 deleted or moved away, 0 inserted or moved in)"},
       }) {
    ui::CollectionViewUpdate update;
    c.record(update);
    std::string error;
    // resolve returns false on a batch it refuses and writes its reason into error.
    EXPECT_FALSE(update.resolve(c.before, c.after, error)) << c.name;
    EXPECT_THAT(error, testing::HasSubstr(c.reason)) << c.name;
  }
}

}  // namespace
