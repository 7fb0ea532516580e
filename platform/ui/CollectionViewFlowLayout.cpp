// Breaking sections into lines and finding the lines a rectangle crosses.
#include "platform/ui/CollectionViewFlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>

namespace ui {
namespace {

// A line is full when the next item would pass its end by more than rounding.
constexpr double kFitTolerance = 1e-9;

}  // namespace

// Only a real change invalidates the layout, so setting the current value again costs nothing.
template <class T>
void CollectionViewFlowLayout::change(T& setting, const T& value) {
  if (setting == value) return;
  setting = value;
  invalidateLayout();
}

void CollectionViewFlowLayout::setItemSize(const Size& size) { change(m_itemSize, size); }
void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing) { change(m_lineSpacing, spacing); }
void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) { change(m_interitemSpacing, spacing); }
void CollectionViewFlowLayout::setSectionInset(const EdgeInsets& inset) { change(m_sectionInset, inset); }
void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection direction) { change(m_direction, direction); }

void CollectionViewFlowLayout::prepareLayout() {
  // Rebuilt from scratch each time; with no collection view there are no items and the content
  // size is zero.
  m_placed.clear();
  m_sectionStarts.clear();
  CollectionView* view = collectionView();
  const Size bounds = view ? view->bounds().size : Size{};
  double scrolled = 0;
  for (int section = 0; view && section < view->numberOfSections(); ++section) placeSection(section, scrolled);
  // Across the scrolling axis the content is exactly as wide as the bounds; along it, the total
  // used by every section.
  m_contentSize = m_direction == CollectionViewScrollDirection::Vertical ? Size{bounds.width, scrolled} : Size{scrolled, bounds.height};
}

// Works in two axes: "along" a line (x when scrolling vertically) and "down" the scrolling axis.
void CollectionViewFlowLayout::placeSection(int section, double& scrolled) {
  CollectionView& view = *collectionView();
  CollectionViewDelegate* delegate = view.collectionDelegate();
  // A start is recorded even for an empty section, so the starts stay indexed by section number.
  m_sectionStarts.push_back(m_placed.size());
  const int count = view.numberOfItems(section);
  // An empty section takes no space, not even its insets.
  if (count == 0) return;
  const bool vertical = m_direction == CollectionViewScrollDirection::Vertical;
  // The delegate's answer per section wins; an empty optional falls back to the layout's own
  // setting.
  const EdgeInsets inset = (delegate ? delegate->insetForSection(view, *this, section) : std::nullopt).value_or(m_sectionInset);
  const double lineSpacing = (delegate ? delegate->minimumLineSpacingForSection(view, *this, section) : std::nullopt).value_or(m_lineSpacing);
  const double itemSpacing =
      (delegate ? delegate->minimumInteritemSpacingForSection(view, *this, section) : std::nullopt).value_or(m_interitemSpacing);
  const Size bounds = view.bounds().size;
  const double lineStart = vertical ? inset.left : inset.top;
  const double lineEnd = vertical ? bounds.width - inset.right : bounds.height - inset.bottom;

  std::vector<Size> sizes;
  for (int item = 0; item < count; ++item) {
    const IndexPath indexPath = IndexPath::forItem(item, section);
    const Size size = (delegate ? delegate->sizeForItem(view, *this, indexPath) : std::nullopt).value_or(m_itemSize);
    // Negative sizes are taken as zero.
    sizes.push_back({std::max(0.0, size.width), std::max(0.0, size.height)});
  }
  auto along = [&](const Size& size) { return vertical ? size.width : size.height; };
  auto across = [&](const Size& size) { return vertical ? size.height : size.width; };

  double down = scrolled + (vertical ? inset.top : inset.left);
  for (int first = 0; first < count;) {
    int end = first + 1;
    double used = along(sizes[first]);
    // Lines fill greedily and always take their first item, even one wider than the line; in
    // bounds 320 wide with insets 10, items 100 wide and spacing 10, a third item would reach 330,
    // past the end at 310, so each line holds two.
    while (end < count && lineStart + used + itemSpacing + along(sizes[end]) <= lineEnd + kFitTolerance) {
      used += itemSpacing + along(sizes[end++]);
    }
    double thickness = 0;
    // A line is as thick as its thickest item, and smaller items are centred across it.
    for (int item = first; item < end; ++item) thickness = std::max(thickness, across(sizes[item]));
    // Line spacing goes only between lines, never before the first.
    if (first > 0) down += lineSpacing;
    // Items are packed from the line's start with exactly the interitem spacing, not spread to
    // fill the line.
    double position = lineStart;
    for (int item = first; item < end; ++item) {
      const Size& size = sizes[item];
      const double offset = down + (thickness - across(size)) / 2;
      const Rect frame = vertical ? Rect{position, offset, size.width, size.height} : Rect{offset, position, size.width, size.height};
      // The line's span is stored with each item so lookups by rectangle can skip whole lines.
      m_placed.push_back({{IndexPath::forItem(item, section), frame}, down, down + thickness});
      position += along(size) + itemSpacing;
    }
    down += thickness;
    first = end;
  }
  // The section's closing inset is added after its last line, and the next section starts from
  // there.
  scrolled = down + (vertical ? inset.bottom : inset.right);
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const Rect& rect) const {
  const bool vertical = m_direction == CollectionViewScrollDirection::Vertical;
  const double from = vertical ? rect.minY() : rect.minX(), to = vertical ? rect.maxY() : rect.maxX();
  std::vector<CollectionViewLayoutAttributes> found;
  // Items are stored in section and line order with line ends never decreasing, so a binary search
  // finds the first line ending after the rectangle's start.
  auto first = std::partition_point(m_placed.begin(), m_placed.end(), [&](const Placed& placed) { return placed.lineEnd <= from; });
  // The scan stops at the first line starting at or past the rectangle's end; within the lines
  // crossed, each item's own frame is still checked.
  for (auto placed = first; placed != m_placed.end() && placed->lineStart < to; ++placed) {
    if (rectsOverlap(placed->attributes.frame, rect)) found.push_back(placed->attributes);
  }
  return found;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const {
  // Sections outside the prepared ones and negative rows give no attributes.
  if (indexPath.section < 0 || size_t(indexPath.section) >= m_sectionStarts.size() || indexPath.row < 0) return std::nullopt;
  const size_t start = m_sectionStarts[indexPath.section];
  // A section's items run to the next section's start, or to the end of the placed items for the
  // last section; a row past that gives none.
  const size_t end = size_t(indexPath.section) + 1 < m_sectionStarts.size() ? m_sectionStarts[indexPath.section + 1] : m_placed.size();
  if (start + indexPath.row >= end) return std::nullopt;
  return m_placed[start + indexPath.row].attributes;
}

}  // namespace ui
