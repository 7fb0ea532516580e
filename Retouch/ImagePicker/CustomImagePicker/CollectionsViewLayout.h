// The album list's layout: every section's tiles flow into one grid, a section's first tile right
// after the previous section's last one.
#pragma once

#include <cstdint>
#include <map>

#include "platform/ui/CollectionViewLayout.h"

class CollectionsViewLayout : public ui::CollectionViewLayout {
 public:
  void prepareLayout() override;
  std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const ui::Rect& rect) const override;
  std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
      const ui::IndexPath& indexPath) const override;
  ui::Size collectionViewContentSize() const override;

  // The frame of a tile, with totalItems tiles in the sections before its own. Columns share the
  // width left beside the tiles as equal gaps, so the last column touches the right edge.
  ui::Rect frameForItemAtIndexPath(const ui::IndexPath& indexPath, int64_t totalItems) const;

  double interItemSpacingY() const { return m_interItemSpacingY; }
  void setInterItemSpacingY(double spacing) { m_interItemSpacingY = spacing; }
  // Neither setter invalidates the layout: whoever changes them does, once, after both.
  int64_t numberOfColumns() const { return m_numberOfColumns; }
  void setNumberOfColumns(int64_t columns) {
    if (columns != m_numberOfColumns) m_numberOfColumns = columns;
  }
  const ui::Size& itemSize() const { return m_itemSize; }
  void setItemSize(const ui::Size& size) {
    if (size != m_itemSize) m_itemSize = size;
  }

 private:
  double viewWidth() const;
  int64_t totalItems() const;

  double m_interItemSpacingY = 0;
  int64_t m_numberOfColumns = 1;
  ui::Size m_itemSize;
  std::map<ui::IndexPath, ui::CollectionViewLayoutAttributes> m_layoutInfo;
};
