// The album pages' views, where they start and how they turn.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosPageViewController.h"

#include "Retouch/ImagePicker/CustomImagePicker/PhotoPageView.h"
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"
#include "platform/ui/TransitionCoordinator.h"

// Zero spacing with paging on makes each page exactly as wide as the collection view, so a swipe
// always stops on a whole photo.
void PhotosPageViewController::loadView() {
  auto layout = std::make_unique<ui::CollectionViewFlowLayout>();
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
  loadViewUsingLayout(std::move(layout), true);
}

// Unlike the grid, a remembered index past the end goes to the first photo, not the last one. For
// example, 7 in an album of 5 starts at 0, and so does "none yet" (every bit set).
void PhotosPageViewController::viewDidLoad() {
  PhotosViewController::viewDidLoad();
  if (!delegate() || !collection()) return;
  const uint64_t remembered = delegate()->activeAssetIndex(), count = collection()->photosQuantity();
  // With count 0 the test fails before count - 1 can wrap, and scrollToPhoto then returns anyway
  // because the album is empty.
  scrollToPhoto(count > 0 && remembered <= count - 1 ? remembered : 0, ui::kCollectionViewScrollPositionRight, true);
}

void PhotosPageViewController::viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) {
  PhotosViewController::viewWillTransitionToSize(size, coordinator);
  ui::CollectionView* view = collectionView();
  if (!view) return;
  // The collection view stays hidden while the pages change size, and fades back in when the turn
  // completes.
  view->setAlpha(0);
  const double b = VisualSettings::navigationBarHeight();
  // The new page size is the full new width and the height less twice the navigation bar's height.
  // For example, a 1024-point height with a 44-point bar gives 936.
  setItemSize({size.width, size.height - 2 * b});
  // Read before the layout is invalidated below, so this is still the page under the old size.
  const std::optional<ui::IndexPath> page = itemAtContentOffset();
  coordinator.animateAlongsideTransition(
      [this, page](const ui::TransitionCoordinator&) {
        // Scrolling to the same item under the new size keeps the same photo on screen. It is not
        // animated, because the view is hidden until the fade.
        if (page) scrollToPhoto(uint64_t(page->item()), ui::kCollectionViewScrollPositionCenteredHorizontally, false);
      },
      [view](const ui::TransitionCoordinator&) { ui::View::animate(KFadeInDuration, [view] { view->setAlpha(1); }); });
  // Without this the layout would keep the old item size set before it.
  view->collectionViewLayout().invalidateLayout();
}

// The page view fills one item, which is the whole collection view.
std::unique_ptr<PhotoView> PhotosPageViewController::createCellContentUsingItemSize(const ui::Size& itemSize) {
  return std::make_unique<PhotoPageView>(ui::Rect{{0, 0}, itemSize});
}
