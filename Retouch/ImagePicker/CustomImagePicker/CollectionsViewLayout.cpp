// Placing the album tiles row by row across the sections.
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsViewLayout.h"

#include <cmath>

#include "platform/ui/CollectionView.h"

// Zero with no collection view attached.
double CollectionsViewLayout::viewWidth() const { return collectionView() ? collectionView()->bounds().size.width : 0; }

// Items of every section together, since the grid runs them as one sequence.
int64_t CollectionsViewLayout::totalItems() const {
  if (!collectionView()) return 0;
  int64_t total = 0;
  for (int section = 0; section < collectionView()->numberOfSections(); ++section) total += collectionView()->numberOfItems(section);
  return total;
}

void CollectionsViewLayout::prepareLayout() {
  m_layoutInfo.clear();
  if (!collectionView()) return;
  // earlier counts the items of all sections before this one, so a section carries on the previous
  // section's row: with 3 columns and sections of 2 and 4 items, section 1's item 0 is k = 2,
  // column 2 of row 0.
  int64_t earlier = 0;
  for (int section = 0; section < collectionView()->numberOfSections(); ++section) {
    const int items = collectionView()->numberOfItems(section);
    for (int item = 0; item < items; ++item) {
      const ui::IndexPath indexPath = ui::IndexPath::forItem(item, section);
      m_layoutInfo[indexPath] = ui::CollectionViewLayoutAttributes{indexPath, frameForItemAtIndexPath(indexPath, earlier)};
    }
    earlier += items;
  }
}

ui::Rect CollectionsViewLayout::frameForItemAtIndexPath(const ui::IndexPath& indexPath, int64_t totalItems) const {
  // A column count below one is treated as one.
  const int64_t columns = std::max<int64_t>(m_numberOfColumns, 1);
  const int64_t k = indexPath.item() + totalItems;
  const int64_t column = k % columns, row = k / columns;
  float x = 0;
  // The leftover width is spread over the gaps, with the first column at 0 and the last flush
  // right: width 320 and 3 columns of 100 give gap 10 and x = 220 for column 2. A single column
  // sits at x = 0.
  if (columns >= 2) {
    // Single precision, so tiles land on the same points as the screens were designed with.
    const float gap = (float(viewWidth()) - float(columns) * float(m_itemSize.width)) / float(columns - 1);
    x = std::floor(float(column) * (gap + float(m_itemSize.width)));
  }
  const double y = std::floor(double(row) * (m_itemSize.height + m_interItemSpacingY));
  return {{double(x), y}, m_itemSize};
}

std::vector<ui::CollectionViewLayoutAttributes> CollectionsViewLayout::layoutAttributesForElementsInRect(
    const ui::Rect& rect) const {
  std::vector<ui::CollectionViewLayoutAttributes> found;
  // Scans every cached frame; prepareLayout must have run for any to be found.
  for (const auto& [indexPath, attributes] : m_layoutInfo) {
    if (ui::rectsOverlap(attributes.frame, rect)) found.push_back(attributes);
  }
  return found;
}

std::optional<ui::CollectionViewLayoutAttributes> CollectionsViewLayout::layoutAttributesForItemAtIndexPath(
    const ui::IndexPath& indexPath) const {
  auto found = m_layoutInfo.find(indexPath);
  if (found == m_layoutInfo.end()) return std::nullopt;
  return found->second;
}

ui::Size CollectionsViewLayout::collectionViewContentSize() const {
  const int64_t columns = std::max<int64_t>(m_numberOfColumns, 1);
  // Rows round up, and spacing falls only between rows: 7 items in 3 columns make 3 rows, of
  // height 3·h + 2·spacing. No items give height 0.
  const int64_t rows = (totalItems() + columns - 1) / columns;
  const double height = rows == 0 ? 0 : double(rows) * m_itemSize.height + double(rows - 1) * m_interItemSpacingY;
  return {viewWidth(), height};
}
