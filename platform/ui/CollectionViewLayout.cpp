// Invalidation of a collection view's layout.
#include "platform/ui/CollectionViewLayout.h"

#include "platform/ui/CollectionView.h"

namespace ui {

// Every comparison is strict, so two rectangles that only share an edge do not count as
// overlapping.
bool rectsOverlap(const Rect& a, const Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const Rect& oldBounds, const Rect& newBounds) const {
  // Only a change of size counts; a moved origin, as when scrolling, keeps the prepared layout.
  return oldBounds.size != newBounds.size;
}

void CollectionViewLayout::invalidateLayout() {
  // Cleared so the collection view prepares the layout again before the next query.
  m_prepared = false;
  if (m_collectionView) m_collectionView->setNeedsLayout();
}

}  // namespace ui
