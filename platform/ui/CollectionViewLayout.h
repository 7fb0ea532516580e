// The base of a collection view's layouts: where each item goes and how large the content is.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

#include <optional>
#include <vector>

namespace ui {

class CollectionView;

// Where a layout puts one item, and how its cell shows.
struct CollectionViewLayoutAttributes {
  IndexPath indexPath;
  Rect frame;
  double alpha = 1;
  bool hidden = false;
  bool operator==(const CollectionViewLayoutAttributes&) const = default;
};

// Whether two rectangles share some area (touching edges do not).
bool rectsOverlap(const Rect& a, const Rect& b);

// A layout works out in prepareLayout what its queries answer, from its collection view's bounds
// and counts (the counts the collection view holds since its last reload or update, never the data
// source's newer ones). The collection view prepares it before the first query after an
// invalidation, so a layout may change its settings several times and pay for one preparation. A
// layout belongs to one collection view at a time.
class CollectionViewLayout {
 public:
  virtual ~CollectionViewLayout() = default;

  CollectionView* collectionView() const { return m_collectionView; }

  virtual void prepareLayout() {}
  // Every item whose frame overlaps the rectangle (content coordinates), in any order.
  virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const = 0;
  // Null for a place the layout has no item at.
  virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const = 0;
  virtual Size collectionViewContentSize() const = 0;
  // Asked when the collection view's bounds differ from those at the last layout pass: whether the
  // layout must be prepared again. A change of size does, a scroll does not.
  virtual bool shouldInvalidateLayoutForBoundsChange(const Rect& oldBounds, const Rect& newBounds) const;

  // Asks for prepareLayout before the next query and for a layout pass of the collection view.
  void invalidateLayout();

 private:
  friend class CollectionView;
  CollectionView* m_collectionView = nullptr;
  bool m_prepared = false;
};

}  // namespace ui
