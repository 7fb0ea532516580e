// A collection layout of lines: items side by side until a line is full, lines one after another.
#pragma once

#include "platform/ui/CollectionViewLayout.h"

namespace ui {

enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Scrolling vertically, lines run left to right across the collection's width within the section's
// insets and follow each other downwards; scrolling horizontally, they run top to bottom and follow
// each other rightwards. Items in a line are the inter-item spacing apart from the line's start
// (the space a full line leaves over stays at its end), centred across a line as thick as its
// thickest item; lines are the line spacing apart. An item longer than a line has a line of its
// own. Sections follow each other, each within its insets; a section without items takes no room.
// The collection view's delegate may answer each item's size and each section's insets and spacings.
class CollectionViewFlowLayout : public CollectionViewLayout {
 public:
  static constexpr Size kDefaultItemSize{50, 50};
  static constexpr double kDefaultSpacing = 10;

  // The setters invalidate the layout when the value changes.
  const Size& itemSize() const { return m_itemSize; }
  void setItemSize(const Size& size);
  double minimumLineSpacing() const { return m_lineSpacing; }
  void setMinimumLineSpacing(double spacing);
  double minimumInteritemSpacing() const { return m_interitemSpacing; }
  void setMinimumInteritemSpacing(double spacing);
  const EdgeInsets& sectionInset() const { return m_sectionInset; }
  void setSectionInset(const EdgeInsets& inset);
  CollectionViewScrollDirection scrollDirection() const { return m_direction; }
  void setScrollDirection(CollectionViewScrollDirection direction);

  void prepareLayout() override;
  std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const override;
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const override;
  Size collectionViewContentSize() const override { return m_contentSize; }

 private:
  struct Placed {
    CollectionViewLayoutAttributes attributes;
    // The item's line along the scrolling axis: both grow with the item's place.
    double lineStart, lineEnd;
  };
  template <class T>
  void change(T& setting, const T& value);
  void placeSection(int section, double& scrolled);

  Size m_itemSize = kDefaultItemSize;
  double m_lineSpacing = kDefaultSpacing;
  double m_interitemSpacing = kDefaultSpacing;
  EdgeInsets m_sectionInset;
  CollectionViewScrollDirection m_direction = CollectionViewScrollDirection::Vertical;

  std::vector<Placed> m_placed;         // in section and item order
  std::vector<size_t> m_sectionStarts;  // the index in m_placed of each section's first item
  Size m_contentSize;
};

}  // namespace ui
