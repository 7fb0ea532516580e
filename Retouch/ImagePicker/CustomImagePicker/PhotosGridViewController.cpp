// The album grid's views, where it starts and how it turns.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosGridViewController.h"

#include <algorithm>

#include "Retouch/ImagePicker/CustomImagePicker/PhotoGridView.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerPlace.h"
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"
#include "platform/ui/TransitionCoordinator.h"

void PhotosGridViewController::loadView() {
  const double spacing = VisualSettings::spaceBetweenElements();
  setInterItemSpacingX(spacing);
  auto layout = std::make_unique<ui::CollectionViewFlowLayout>();
  layout->setMinimumLineSpacing(spacing);
  layout->setMinimumInteritemSpacing(spacing);
  layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
  loadViewUsingLayout(std::move(layout), false);
}

void PhotosGridViewController::viewDidLoad() {
  PhotosViewController::viewDidLoad();
  ui::CollectionView* view = collectionView();
  if (!view || !delegate() || !collection()) return;
  const uint64_t count = collection()->photosQuantity();
  // Asking where the first photo goes lays the grid out, so that its height can be read.
  view->layoutAttributesForItem(ui::IndexPath::forItem(0, 0));
  const bool everythingFits = view->collectionViewLayout().collectionViewContentSize().height <= view->frame().size.height;
  // The remembered place, "none yet" included, clamped to the photos there are: a long album
  // opened for the first time starts at its newest photos.
  const uint64_t place = indexOfFirstAsset(everythingFits ? 0 : PhotosViewControllerPlace::clamped(delegate()->activeAssetIndex(), count));
  delegate()->setActiveAssetIndex(place);
  scrollToPhoto(place, ui::kCollectionViewScrollPositionTop, true);
}

void PhotosGridViewController::viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) {
  PhotosViewController::viewWillTransitionToSize(size, coordinator);
  const double b = VisualSettings::navigationBarHeight();
  setItemSize(collectionViewItemSize({size.width, size.height - 2 * b}));
  const std::optional<ui::IndexPath> top = itemAtContentOffset();
  coordinator.animateAlongsideTransition([this, top](const ui::TransitionCoordinator&) {
    if (top) scrollToPhoto(uint64_t(top->item()), ui::kCollectionViewScrollPositionTop, false);
  });
  if (collectionView()) collectionView()->collectionViewLayout().invalidateLayout();
}

uint64_t PhotosGridViewController::indexOfFirstAsset(uint64_t index) {
  const uint64_t n = std::max<uint64_t>(elementsInRow(view().frame().size), 1);
  return n * (index / n);
}

std::unique_ptr<PhotoView> PhotosGridViewController::createCellContentUsingItemSize(const ui::Size& itemSize) {
  return std::make_unique<PhotoGridView>(ui::Rect{{0, 0}, itemSize});
}
