// A collection view's data source and delegate for tests: sections of item numbers, each cell
// tagged with its item's number, and a record of what the collection view asked and told.
#pragma once

#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace collectiontest {

class CollectionViewTestCell : public ui::CollectionViewCell {
 public:
  void prepareForReuse() override {
    ui::CollectionViewCell::prepareForReuse();
    ++reuses;
  }
  int reuses = 0;
};

class CollectionViewTestModel : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
 public:
  static constexpr const char* kIdentifier = "Cell";

  explicit CollectionViewTestModel(std::vector<std::vector<int>> initial = {}) : sections(std::move(initial)) {}

  // Registers the cell maker, then becomes the view's data source and delegate.
  void attach(ui::CollectionView& view) {
    view.registerCell(kIdentifier, [this] {
      ++cellsMade;
      return std::make_unique<CollectionViewTestCell>();
    });
    view.setCollectionDelegate(this);
    view.setDataSource(this);
  }

  // Items numbered first, first + 1, ... in one section.
  static std::vector<std::vector<int>> numbered(int count, int first = 0) {
    std::vector<int> items;
    for (int i = 0; i < count; ++i) items.push_back(first + i);
    return {items};
  }

  int numberOfSections(ui::CollectionView&) override { return int(sections.size()); }
  int numberOfItems(ui::CollectionView&, int section) override { return int(sections[section].size()); }
  std::unique_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const ui::IndexPath& indexPath) override {
    std::unique_ptr<ui::CollectionViewCell> cell = view.dequeueReusableCell(kIdentifier);
    cell->setTag(sections[indexPath.section][indexPath.item()]);
    ++cellsFilled;
    return cell;
  }
  void willDisplayCell(ui::CollectionView&, ui::CollectionViewCell& cell, const ui::IndexPath&) override { displayed.push_back(cell.tag()); }
  void didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) override { selected.push_back(indexPath); }
  void didDeselectItem(ui::CollectionView&, const ui::IndexPath& indexPath) override { deselected.push_back(indexPath); }
  std::optional<ui::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath& indexPath) override {
    auto size = sizes.find(indexPath);
    return size == sizes.end() ? std::nullopt : std::optional<ui::Size>(size->second);
  }
  std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView&, ui::CollectionViewLayout&, int section) override {
    auto inset = insets.find(section);
    return inset == insets.end() ? std::nullopt : std::optional<ui::EdgeInsets>(inset->second);
  }

  std::vector<std::vector<int>> sections;
  std::map<ui::IndexPath, ui::Size> sizes;
  std::map<int, ui::EdgeInsets> insets;
  int cellsMade = 0, cellsFilled = 0;
  std::vector<int> displayed;
  std::vector<ui::IndexPath> selected, deselected;
};

// Every cell in view shows the item the model has at its place, where the layout puts that item,
// and every item the layout places in view has a cell.
inline void expectCellsShowTheirItems(ui::CollectionView& view, const CollectionViewTestModel& model) {
  for (const ui::IndexPath& indexPath : view.indexPathsForVisibleItems()) {
    ui::CollectionViewCell* cell = view.cellForItemAtIndexPath(indexPath);
    ASSERT_LT(indexPath.section, int(model.sections.size()));
    ASSERT_LT(indexPath.item(), int(model.sections[indexPath.section].size()));
    EXPECT_EQ(cell->tag(), model.sections[indexPath.section][indexPath.item()]) << "item " << indexPath.item() << " of section " << indexPath.section;
    // A frame goes through the view's centre and size: allow for rounding.
    const ui::Rect frame = cell->frame(), placed = view.layoutAttributesForItem(indexPath)->frame;
    for (auto [shown, wanted] : {std::pair{frame.minX(), placed.minX()}, {frame.minY(), placed.minY()},
                                 {frame.size.width, placed.size.width}, {frame.size.height, placed.size.height}}) {
      EXPECT_NEAR(shown, wanted, 1e-9) << "item " << indexPath.item() << " of section " << indexPath.section;
    }
  }
  size_t placed = 0;
  for (const auto& attributes : view.collectionViewLayout().layoutAttributesForElementsInRect(view.bounds())) {
    if (ui::rectsOverlap(attributes.frame, view.bounds())) ++placed;
  }
  EXPECT_EQ(view.visibleCells().size(), placed) << "cells for exactly the items in view";
}

// The numbers the cells in view show, in index path order.
inline std::vector<int> shownItems(const ui::CollectionView& view) {
  std::vector<int> shown;
  for (ui::CollectionViewCell* cell : view.visibleCells()) shown.push_back(cell->tag());
  return shown;
}

}  // namespace collectiontest
