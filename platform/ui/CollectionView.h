// A collection view: items in sections from a data source, placed by a layout, cells reused as they
// scroll in and out.
#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/CollectionViewUpdate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class CollectionView;

class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;
  virtual int numberOfSections(CollectionView&) { return 1; }
  virtual int numberOfItems(CollectionView&, int section) = 0;
  // The item's cell: one from dequeueReusableCell, filled for the item. Null shows no cell.
  virtual std::unique_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath& indexPath) = 0;
};

class CollectionViewDelegate : public ScrollViewDelegate {
 public:
  virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
  virtual void didSelectItem(CollectionView&, const IndexPath&) {}
  virtual void didDeselectItem(CollectionView&, const IndexPath&) {}
  // Asked by a flow layout; null: the layout's own setting.
  virtual std::optional<Size> sizeForItem(CollectionView&, CollectionViewLayout&, const IndexPath&) { return std::nullopt; }
  virtual std::optional<EdgeInsets> insetForSection(CollectionView&, CollectionViewLayout&, int /*section*/) { return std::nullopt; }
  virtual std::optional<double> minimumLineSpacingForSection(CollectionView&, CollectionViewLayout&, int /*section*/) {
    return std::nullopt;
  }
  virtual std::optional<double> minimumInteritemSpacingForSection(CollectionView&, CollectionViewLayout&, int /*section*/) {
    return std::nullopt;
  }
};

// Where scrollToItem puts the item: at most one vertical and one horizontal choice, combined with |.
// An axis without a choice keeps its offset; none at all scrolls the least that shows the item.
enum CollectionViewScrollPosition : unsigned {
  kCollectionViewScrollPositionNone = 0,
  kCollectionViewScrollPositionTop = 1 << 0,
  kCollectionViewScrollPositionCenteredVertically = 1 << 1,
  kCollectionViewScrollPositionBottom = 1 << 2,
  kCollectionViewScrollPositionLeft = 1 << 3,
  kCollectionViewScrollPositionCenteredHorizontally = 1 << 4,
  kCollectionViewScrollPositionRight = 1 << 5,
};

// Only the items whose frames overlap the visible bounds have cells; an item leaving them gives
// its cell to the reuse pool of its identifier. The counts are asked on reloadData and after each
// batch of updates, and the layout is asked where items go. A tap on an item (a touch that did not
// become a drag) selects it, deselecting the previous one, and tells the delegate; selecting in code
// does not. Updates are applied at once, not animated.
class CollectionView : public ScrollView {
 public:
  using CellMaker = std::function<std::unique_ptr<CollectionViewCell>()>;

  CollectionView(const Rect& frame, std::unique_ptr<CollectionViewLayout> layout);
  ~CollectionView() override;

  CollectionViewLayout& collectionViewLayout() const { return *m_layout; }
  void setCollectionViewLayout(std::unique_ptr<CollectionViewLayout> layout);
  CollectionViewDataSource* dataSource() const { return m_dataSource; }
  void setDataSource(CollectionViewDataSource* dataSource);
  CollectionViewDelegate* collectionDelegate() const { return m_collectionDelegate; }
  // Also the scroll view's delegate. The layout is worked out again: a flow layout asks it.
  void setCollectionDelegate(CollectionViewDelegate* delegate);
  bool allowsSelection() const { return m_allowsSelection; }
  void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

  // dequeueReusableCell makes cells of the identifier with the maker when none waits.
  void registerCell(const std::string& identifier, CellMaker maker);
  // A waiting cell of the identifier after prepareForReuse, else a new one from its maker. Asking
  // for an identifier never registered is a fault of the program: it aborts.
  std::unique_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier);

  // The counts as of the last reload or batch of updates.
  int numberOfSections() const { return int(m_counts.size()); }
  int numberOfItems(int section) const;

  // Asks the data source again for everything; the cells in view go to the reuse pools first.
  void reloadData();
  // Changes the data source has made: each call outside performBatchUpdates is a batch of its own.
  // A batch whose places or counts do not add up is logged and the data reloaded instead.
  void insertSections(const std::vector<int>& sections);
  void deleteSections(const std::vector<int>& sections);
  void reloadSections(const std::vector<int>& sections);
  void moveSection(int from, int to);
  void insertItems(const std::vector<IndexPath>& indexPaths);
  void deleteItems(const std::vector<IndexPath>& indexPaths);
  void reloadItems(const std::vector<IndexPath>& indexPaths);
  void moveItem(const IndexPath& from, const IndexPath& to);
  // The changes made by updates() (the calls above, with the data source changed to match) become
  // one batch; completion runs once they are shown, with true.
  void performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool finished)>& completion = {});

  // In index path order.
  std::vector<CollectionViewCell*> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleItems() const;
  // Null when the item has no cell (not in view).
  CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
  // The item whose frame holds the point (content coordinates).
  std::optional<IndexPath> indexPathForItemAtPoint(const Point& point);
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath);

  // Does nothing for an item the layout does not place.
  void scrollToItem(const IndexPath& indexPath, unsigned scrollPosition, bool animated);

  std::optional<IndexPath> indexPathForSelectedItem() const { return m_selected; }
  void selectItem(const std::optional<IndexPath>& indexPath, bool animated, unsigned scrollPosition);
  void deselectItem(const IndexPath& indexPath, bool animated);

  void layoutSubviews() override;
  void touchesBegan(const TouchSet& touches) override;
  void touchesEnded(const TouchSet& touches) override;
  void touchesCancelled(const TouchSet& touches) override;

 protected:
  void contentOffsetDidChange() override { setNeedsLayout(), layoutIfNeeded(); }

 private:
  void loadCounts();
  void prepareLayoutIfNeeded();
  void layoutCells();
  void record(const std::function<void(CollectionViewUpdate&)>& change);
  void applyUpdates();
  void recycleAllCells();
  void setPressed(const std::optional<IndexPath>& indexPath);

  std::unique_ptr<CollectionViewLayout> m_layout;
  CollectionViewDataSource* m_dataSource = nullptr;
  CollectionViewDelegate* m_collectionDelegate = nullptr;
  bool m_allowsSelection = true;

  std::vector<int> m_counts;
  std::optional<Rect> m_layoutBounds;  // the bounds the layout was last checked against
  std::map<std::string, CellMaker> m_makers;
  ReusePool<CollectionViewCell> m_reusePool;
  std::map<IndexPath, CollectionViewCell*> m_visible;
  std::optional<IndexPath> m_selected;
  std::optional<IndexPath> m_pressed;

  // Inside performBatchUpdates: the batch being recorded; no layout passes until it is applied.
  int m_batchDepth = 0;
  CollectionViewUpdate m_pending;
  bool m_reloadPending = false;
};

}  // namespace ui
