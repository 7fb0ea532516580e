// The gallery screens' item size and cell filling.
#include "Retouch/ImagePicker/CustomImagePicker/BaseContentController.h"

#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerCell.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>

void BaseContentController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  if (m_collectionView) {
    m_itemSize = collectionViewItemSize(m_collectionView->frame().size);
    // The delegate first: it sizes the items, and a data source alone would be laid out at the
    // layout's own item size, filling cells (and starting their pictures) for items not shown.
    m_collectionView->setCollectionDelegate(this);
    m_collectionView->setDataSource(this);
  }
  if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void BaseContentController::setCollectionView(ui::CollectionView* collectionView) {
  m_collectionView = collectionView;
  if (m_collectionView) {
    m_collectionView->registerCell(kCellReuseIdentifier, [] { return std::make_unique<CustomImagePickerCell>(); });
  }
}

uint64_t BaseContentController::elementsInRow(const ui::Size& size) const {
  return size.width > size.height ? m_elementsInRowLandscape : m_elementsInRowPortrait;
}

void BaseContentController::setElementsInRow(uint64_t landscape, uint64_t portrait) {
  m_elementsInRowLandscape = landscape;
  m_elementsInRowPortrait = portrait;
}

ui::Size BaseContentController::collectionViewItemSize(const ui::Size& size) const {
  // A count of 0 would divide by nothing; one item fills the row instead.
  const double count = double(std::max<uint64_t>(elementsInRow(size), 1));
  const double gaps = (count - 1) * m_interItemSpacingX;
  // Rounded down so that the row with its gaps always fits the width.
  const double side = std::floor(float((size.width - gaps) / count));
  return {side, side};
}

std::unique_ptr<ui::View> BaseContentController::createCellContentUsingIndexPath(const ui::IndexPath& /*indexPath*/,
                                                                                 const ui::Size& /*itemSize*/) {
  return nullptr;
}

std::unique_ptr<ui::CollectionViewCell> BaseContentController::cellForItem(ui::CollectionView& collectionView,
                                                                           const ui::IndexPath& indexPath) {
  auto cell = collectionView.dequeueReusableCell(kCellReuseIdentifier);
  // A new cell has no size yet: placed and laid out first, its content view does not stretch the
  // content made at the item's size when the cell takes its place.
  if (auto attributes = collectionView.layoutAttributesForItem(indexPath)) {
    cell->applyLayoutAttributes(*attributes);
    cell->layoutIfNeeded();
  }
  if (auto* galleryCell = dynamic_cast<CustomImagePickerCell*>(cell.get())) {
    galleryCell->setContent(createCellContentUsingIndexPath(indexPath, m_itemSize));
  }
  return cell;
}
