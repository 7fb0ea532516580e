// The cells in view and their reuse, batches of updates, scrolling to items and selection by tapping.
#include "platform/ui/CollectionView.h"

#include "common/algotest/algotest/algotest_assert.h"
#include "common/algotest/algotest/algotest_log.h"

#include <algorithm>
#include <utility>

namespace ui {

// The layout is attached through setCollectionViewLayout, which links it and runs a layout pass;
// with no data source yet there are no sections.
CollectionView::CollectionView(const Rect& frame, std::unique_ptr<CollectionViewLayout> layout) : ScrollView(frame) {
  setCollectionViewLayout(std::move(layout));
}

// Clears the layout's back pointer before the layout is destroyed along with m_layout.
CollectionView::~CollectionView() {
  if (m_layout) m_layout->m_collectionView = nullptr;
}

void CollectionView::setCollectionViewLayout(std::unique_ptr<CollectionViewLayout> layout) {
  // The new layout must exist and must not already belong to another collection view; the outgoing
  // one is unlinked before it is released.
  ALGOTEST_ASSERT(layout && !layout->m_collectionView);
  if (m_layout) m_layout->m_collectionView = nullptr;
  m_layout = std::move(layout);
  m_layout->m_collectionView = this;
  m_layout->invalidateLayout();
  layoutIfNeeded();
}

// Reloads at once, so counts and cells come from the new source; a null source gives zero
// sections.
void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
  m_dataSource = dataSource;
  reloadData();
}

void CollectionView::setCollectionDelegate(CollectionViewDelegate* delegate) {
  m_collectionDelegate = delegate;
  // The same object also serves as the scroll view's delegate, and the layout is redone because a
  // flow layout reads sizes and spacings from it.
  setDelegate(delegate);
  m_layout->invalidateLayout();
  layoutIfNeeded();
}

// Registering an identifier again replaces its maker.
void CollectionView::registerCell(const std::string& identifier, CellMaker maker) { m_makers[identifier] = std::move(maker); }

std::unique_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier) {
  // A waiting cell from the pool comes first; only when none waits is the maker called, and a
  // missing maker or a null cell aborts.
  if (std::unique_ptr<CollectionViewCell> waiting = m_reusePool.dequeue(identifier)) return waiting;
  auto maker = m_makers.find(identifier);
  ALGOTEST_ASSERT(maker != m_makers.end());
  std::unique_ptr<CollectionViewCell> cell = maker->second();
  ALGOTEST_ASSERT(cell);
  // The identifier is stamped on new cells so the pool can file them under it when they are
  // recycled.
  cell->m_reuseIdentifier = identifier;
  return cell;
}

int CollectionView::numberOfItems(int section) const {
  // Sections outside the loaded counts report zero items instead of failing; layoutCells relies on
  // this to drop stale attributes.
  return section >= 0 && section < numberOfSections() ? m_counts[section] : 0;
}

void CollectionView::loadCounts() {
  m_counts.clear();
  // Negative counts from the data source are taken as zero.
  const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(*this)) : 0;
  for (int section = 0; section < sections; ++section) m_counts.push_back(std::max(0, m_dataSource->numberOfItems(*this, section)));
}

void CollectionView::recycleAllCells() {
  // Every visible cell goes to the pool, and the map is cleared before the press is reset, so
  // setPressed finds no cell and only forgets the pressed index.
  for (auto& [indexPath, cell] : m_visible) m_reusePool.recycle(*cell);
  m_visible.clear();
  setPressed(std::nullopt);
}

void CollectionView::reloadData() {
  // Inside a batch the reload waits; applyUpdates sees the flag and reloads in place of the
  // recorded changes.
  if (m_batchDepth > 0) {
    m_reloadPending = true;
    return;
  }
  recycleAllCells();
  loadCounts();
  // A selection whose row no longer exists is dropped; a selected {2,5} in a section now holding 3
  // items is reset, as is one in a section past the count.
  if (m_selected && m_selected->row >= numberOfItems(m_selected->section)) m_selected.reset();
  m_layout->invalidateLayout();
  layoutIfNeeded();
}

void CollectionView::record(const std::function<void(CollectionViewUpdate&)>& change) {
  // Wrapping the change in performBatchUpdates makes a lone call a batch of its own; inside an
  // outer batch the depth stays above zero and the change just adds to m_pending.
  performBatchUpdates([&] { change(m_pending); });
}

void CollectionView::insertSections(const std::vector<int>& sections) {
  record([&](CollectionViewUpdate& update) {
    for (int section : sections) update.insertSection(section);
  });
}

void CollectionView::deleteSections(const std::vector<int>& sections) {
  record([&](CollectionViewUpdate& update) {
    for (int section : sections) update.deleteSection(section);
  });
}

void CollectionView::reloadSections(const std::vector<int>& sections) {
  record([&](CollectionViewUpdate& update) {
    for (int section : sections) update.reloadSection(section);
  });
}

void CollectionView::moveSection(int from, int to) {
  record([&](CollectionViewUpdate& update) { update.moveSection(from, to); });
}

void CollectionView::insertItems(const std::vector<IndexPath>& indexPaths) {
  record([&](CollectionViewUpdate& update) {
    for (const IndexPath& indexPath : indexPaths) update.insertItem(indexPath);
  });
}

void CollectionView::deleteItems(const std::vector<IndexPath>& indexPaths) {
  record([&](CollectionViewUpdate& update) {
    for (const IndexPath& indexPath : indexPaths) update.deleteItem(indexPath);
  });
}

void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
  record([&](CollectionViewUpdate& update) {
    for (const IndexPath& indexPath : indexPaths) update.reloadItem(indexPath);
  });
}

void CollectionView::moveItem(const IndexPath& from, const IndexPath& to) {
  record([&](CollectionViewUpdate& update) { update.moveItem(from, to); });
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool)>& completion) {
  // The depth counter lets batches nest: only the outermost call applies the changes; a nested
  // call's completion therefore runs before the outer batch is applied.
  ++m_batchDepth;
  if (updates) updates();
  if (--m_batchDepth == 0) applyUpdates();
  if (completion) completion(true);
}

void CollectionView::applyUpdates() {
  // The pending changes are taken out first, so the next batch starts empty even when this one
  // ends in a reload.
  CollectionViewUpdate update = std::exchange(m_pending, CollectionViewUpdate());
  if (std::exchange(m_reloadPending, false)) return reloadData();
  const std::vector<int> before = m_counts;
  loadCounts();
  std::string error;
  // Checks the recorded changes against the old and new counts: with 3 items before, an inserted
  // {0,1} and the source now reporting 4, it resolves; if the source still reports 3, the error is
  // logged and everything reloads.
  if (!update.resolve(before, m_counts, error)) {
    ALGOTEST_LOG_ERROR("Collection view updates do not match the data: %s; everything is reloaded", error.c_str());
    return reloadData();
  }
  // The press is cleared while its index still names the right cell, before the cells move to
  // their new index paths.
  setPressed(std::nullopt);
  // Cells of items that stay follow them; the others wait for reuse.
  std::map<IndexPath, CollectionViewCell*> moved;
  // Each visible cell either follows its item to the new index path or, when newIndexPath gives
  // none, goes back to the pool.
  for (auto& [old, cell] : m_visible) {
    if (std::optional<IndexPath> now = update.newIndexPath(old)) {
      moved[*now] = cell;
    } else {
      m_reusePool.recycle(*cell);
    }
  }
  m_visible = std::move(moved);
  // The selection follows its item and is reset when newIndexPath gives none; the loop after it
  // brings every kept cell's look in line.
  if (m_selected) m_selected = update.newIndexPath(*m_selected);
  for (auto& [indexPath, cell] : m_visible) cell->setSelected(m_selected == indexPath);
  m_layout->invalidateLayout();
  layoutIfNeeded();
}

void CollectionView::prepareLayoutIfNeeded() {
  const Rect now = bounds();
  // The first call only records the bounds; after that a bounds change drops the prepared layout
  // only when the layout itself says it matters.
  if (m_layoutBounds && *m_layoutBounds != now && m_layout->shouldInvalidateLayoutForBoundsChange(*m_layoutBounds, now)) {
    m_layout->m_prepared = false;
  }
  m_layoutBounds = now;
  if (m_layout->m_prepared) return;
  // The flag is set before prepareLayout, so a call reached again during preparation or the
  // content size change returns at once instead of preparing again.
  m_layout->m_prepared = true;
  m_layout->prepareLayout();
  const Size size = m_layout->collectionViewContentSize();
  if (size != contentSize()) setContentSize(size);
  // Content that shrank under the visible part (the last items deleted) does not leave it empty.
  if (!isDragging() && !isDecelerating()) {
    const Point low = minimumOffset(), high = maximumOffset();
    const Point offset = contentOffset();
    const Point inside{std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
    if (inside != offset) setContentOffset(inside);
  }
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItem(const IndexPath& indexPath) {
  // Prepares first so the answer matches the current counts and bounds.
  prepareLayoutIfNeeded();
  return m_layout->layoutAttributesForItemAtIndexPath(indexPath);
}

void CollectionView::layoutSubviews() {
  // No cells are placed during a batch, when the counts and the visible map may not agree yet.
  if (m_batchDepth == 0) layoutCells();
  ScrollView::layoutSubviews();
}

void CollectionView::layoutCells() {
  prepareLayoutIfNeeded();
  const Rect visible = bounds();
  std::map<IndexPath, CollectionViewLayoutAttributes> shown;
  for (const CollectionViewLayoutAttributes& attributes : m_layout->layoutAttributesForElementsInRect(visible)) {
    const IndexPath& indexPath = attributes.indexPath;
    // Attributes for rows outside the loaded counts are skipped, and only frames that really
    // overlap the bounds get cells, since the layout may return more than the rectangle.
    if (indexPath.row < 0 || indexPath.row >= numberOfItems(indexPath.section)) continue;
    if (rectsOverlap(attributes.frame, visible)) shown.emplace(indexPath, attributes);
  }
  for (auto entry = m_visible.begin(); entry != m_visible.end();) {
    if (shown.count(entry->first)) {
      ++entry;
      continue;
    }
    // A leaving cell that is pressed is unhighlighted first, while it can still be found by its
    // index path.
    if (m_pressed == entry->first) setPressed(std::nullopt);
    m_reusePool.recycle(*entry->second);
    entry = m_visible.erase(entry);
  }
  // Without a data source no cells are made, though the ones leaving view were still recycled.
  if (!m_dataSource) return;
  for (const auto& [indexPath, attributes] : shown) {
    // An item that already has a cell only takes the new attributes; otherwise the data source is
    // asked, and a null answer leaves the item without a cell until a later pass asks again.
    if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath)) {
      cell->applyLayoutAttributes(attributes);
      continue;
    }
    std::unique_ptr<CollectionViewCell> cell = m_dataSource->cellForItem(*this, indexPath);
    if (!cell) continue;
    cell->applyLayoutAttributes(attributes);
    cell->setSelected(m_selected == indexPath);
    // addSubview hands back the plain view pointer of the cell it now holds, so the cast back is
    // to the type just passed in.
    auto* added = static_cast<CollectionViewCell*>(addSubview(std::move(cell)));
    m_visible[indexPath] = added;
    // The delegate hears of a cell once, when it is added for an item coming into view, not on
    // every pass.
    if (m_collectionDelegate) m_collectionDelegate->willDisplayCell(*this, *added, indexPath);
  }
}

std::vector<CollectionViewCell*> CollectionView::visibleCells() const {
  std::vector<CollectionViewCell*> cells;
  // The map is keyed by index path, which gives the index path order.
  for (const auto& [indexPath, cell] : m_visible) cells.push_back(cell);
  return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
  std::vector<IndexPath> indexPaths;
  for (const auto& [indexPath, cell] : m_visible) indexPaths.push_back(indexPath);
  return indexPaths;
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
  auto found = m_visible.find(indexPath);
  return found == m_visible.end() ? nullptr : found->second;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const Point& point) {
  prepareLayoutIfNeeded();
  std::optional<IndexPath> found;
  // Asks for a 1×1 rectangle at the point; hidden items are skipped, and where frames overlap the
  // smallest index path wins.
  for (const CollectionViewLayoutAttributes& attributes : m_layout->layoutAttributesForElementsInRect({point, Size{1, 1}})) {
    if (!attributes.hidden && attributes.frame.contains(point) && (!found || attributes.indexPath < *found)) {
      found = attributes.indexPath;
    }
  }
  return found;
}

void CollectionView::scrollToItem(const IndexPath& indexPath, unsigned position, bool animated) {
  const std::optional<CollectionViewLayoutAttributes> attributes = layoutAttributesForItem(indexPath);
  if (!attributes) return;
  const Rect item = attributes->frame;
  // With no position the least scroll that shows the item is used.
  if (position == kCollectionViewScrollPositionNone) return scrollRectToVisible(item, animated);
  const Size size = bounds().size;
  Point offset = contentOffset();
  // Each axis tests its flags in order, so the first one set wins; centred vertically on an item
  // spanning 500 to 600 in bounds 400 high gives offset 550 − 200 = 350, then both axes are
  // clamped to the scrollable range.
  if (position & kCollectionViewScrollPositionTop) {
    offset.y = item.minY();
  } else if (position & kCollectionViewScrollPositionCenteredVertically) {
    offset.y = item.midY() - size.height / 2;
  } else if (position & kCollectionViewScrollPositionBottom) {
    offset.y = item.maxY() - size.height;
  }
  if (position & kCollectionViewScrollPositionLeft) {
    offset.x = item.minX();
  } else if (position & kCollectionViewScrollPositionCenteredHorizontally) {
    offset.x = item.midX() - size.width / 2;
  } else if (position & kCollectionViewScrollPositionRight) {
    offset.x = item.maxX() - size.width;
  }
  const Point low = minimumOffset(), high = maximumOffset();
  setContentOffset({std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)}, animated);
}

void CollectionView::selectItem(const std::optional<IndexPath>& indexPath, bool animated, unsigned scrollPosition) {
  // The previously selected cell is cleared if it is in view; cells out of view pick up the
  // selected state when layoutCells makes them.
  if (m_selected) {
    if (CollectionViewCell* cell = cellForItemAtIndexPath(*m_selected)) cell->setSelected(false);
  }
  m_selected = indexPath;
  // A null index path just clears the selection; the delegate is never told here, and animated
  // only affects the scroll.
  if (!indexPath) return;
  if (CollectionViewCell* cell = cellForItemAtIndexPath(*indexPath)) cell->setSelected(true);
  if (scrollPosition != kCollectionViewScrollPositionNone) scrollToItem(*indexPath, scrollPosition, animated);
}

void CollectionView::deselectItem(const IndexPath& indexPath, bool) {
  // Does nothing unless the item is the selected one; the animated flag is not used.
  if (m_selected != indexPath) return;
  if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(false);
  m_selected.reset();
}

void CollectionView::setPressed(const std::optional<IndexPath>& indexPath) {
  if (m_pressed) {
    // An item without a cell stays recorded as pressed, with nothing highlighted.
    if (CollectionViewCell* cell = cellForItemAtIndexPath(*m_pressed)) cell->setHighlighted(false);
  }
  m_pressed = indexPath;
  if (m_pressed) {
    if (CollectionViewCell* cell = cellForItemAtIndexPath(*m_pressed)) cell->setHighlighted(true);
  }
}

void CollectionView::touchesBegan(const TouchSet& touches) {
  ScrollView::touchesBegan(touches);
  // Only the first touch of the set is looked at, and any earlier press is cleared.
  const Touch& touch = *touches.front();
  setPressed(std::nullopt);
  // A touch taken over from a cell arrives again as began, away from where it began: not a press.
  if (!m_allowsSelection || touch.windowLocation != touch.beganWindowLocation) return;
  const Point point = touch.locationInView(this);
  setPressed(indexPathForItemAtPoint(point));
}

void CollectionView::touchesEnded(const TouchSet& touches) {
  // Whether the touch was a tap is read, and the press copied and cleared, before the base class
  // handles the end.
  const bool tapped = !isDragging();
  const std::optional<IndexPath> pressed = m_pressed;
  setPressed(std::nullopt);
  ScrollView::touchesEnded(touches);
  if (!tapped || !pressed) return;
  const std::optional<IndexPath> previous = m_selected;
  // A tap on the already selected item selects it again and tells the delegate again, without a
  // deselection.
  if (previous && previous != pressed) {
    selectItem(std::nullopt, false, kCollectionViewScrollPositionNone);
    if (m_collectionDelegate) m_collectionDelegate->didDeselectItem(*this, *previous);
  }
  selectItem(pressed, false, kCollectionViewScrollPositionNone);
  if (m_collectionDelegate) m_collectionDelegate->didSelectItem(*this, *pressed);
}

void CollectionView::touchesCancelled(const TouchSet& touches) {
  // A cancelled touch only clears the press; nothing is selected.
  setPressed(std::nullopt);
  ScrollView::touchesCancelled(touches);
}

}  // namespace ui
