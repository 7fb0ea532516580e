// The album screen's views, its photos and how the library's changes reach them.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewController.h"

#include "Retouch/ImagePicker/CustomImagePicker/CollectionsModel.h"
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerCell.h"
#include "Retouch/ImagePicker/CustomImagePicker/GalleryNotificationPayload.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnPhotosFramework.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnFileInfo.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnPhotosFramework.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerPlace.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerToolBar.h"
#include "Retouch/ImagePicker/CustomImagePicker/ThumbnailLoaderBasedOnFileInfo.h"
#include "Retouch/ImagePicker/CustomImagePicker/ThumbnailLoaderBasedOnPHAsset.h"
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"
#include "platform/ui/Screen.h"

namespace {

// The root view and the collection view share this grey.
const ui::Color KPhotosViewBackground = ui::Color::rgb(CustomImagePickerCell::kBackgroundGrey, CustomImagePickerCell::kBackgroundGrey,
                                                       CustomImagePickerCell::kBackgroundGrey);

// The loader of a photo's picture: a library photo's through the image manager, a Documents file's
// through the gallery's loading queue.
std::unique_ptr<CustomImagePickerThumbnailLoader> photosViewThumbnailLoader(const PhotosElement* element,
                                                                             platform::ImageManager& imageManager) {
  // The element's dynamic type picks the loader. A library photo is identified by its asset's path
  // and modification date.
  if (const auto* library = dynamic_cast<const PhotosElementBasedOnPhotosFramework*>(element)) {
    auto loader = std::make_unique<ThumbnailLoaderBasedOnPHAsset>(imageManager);
    loader->setAsset(platform::PhotoAsset{library->asset().path(), library->asset().modificationDate});
    return loader;
  }
  if (const auto* documents = dynamic_cast<const PhotosElementBasedOnFileInfo*>(element)) {
    auto loader = std::make_unique<ThumbnailLoaderBasedOnFileInfo>();
    loader->setFileInfo(documents->fileInfo());
    return loader;
  }
  // Any other kind of element gets no loader, so its view gets no picture.
  return nullptr;
}

// The album has a single section, so every index becomes an item in section 0.
std::vector<ui::IndexPath> photosViewItems(const std::vector<size_t>& indexes) {
  std::vector<ui::IndexPath> items;
  for (size_t index : indexes) items.push_back(ui::IndexPath::forItem(int(index), 0));
  return items;
}

// Only images are counted, so the album's photo count leaves out every other media type in the
// fetch.
uint64_t photosViewImageCount(const platform::AssetFetchResult& fetch) {
  return fetch.countOfAssetsWithMediaType(platform::PhotoMediaType::Image);
}

}  // namespace

// Both observers capture this, so they must not outlive the controller.
PhotosViewController::PhotosViewController(std::shared_ptr<PhotosCollection> collection, platform::ImageManager& imageManager)
    : m_collection(std::move(collection)), m_imageManager(imageManager) {
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, CollectionsNotifications::KUpdateSelectedCollection, [this](const platform::Notification&) {
    // A notification without a current library-change payload does nothing.
    if (const auto* change = GalleryNotificationPayload<platform::PhotoLibraryChange>::current()) updateSelectedCollection(*change);
  });
  center.addObserver(this, CollectionsNotifications::KReloadPhotosView, [this](const platform::Notification&) { reloadPhotosView(); });
}

// Removing every observation for this object stops the captured-this handlers from running after
// destruction.
PhotosViewController::~PhotosViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void PhotosViewController::loadViewUsingLayout(std::unique_ptr<ui::CollectionViewFlowLayout> layout, bool paging) {
  // Sizes come from the main screen's bounds, not from a parent view. For example, a
  // 568-point-high screen with a 44-point bar and a 50-point toolbar gives a collection at y 44
  // that is 474 high.
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  const double w = screen.size.width, h = screen.size.height;
  const double b = VisualSettings::navigationBarHeight(), t = VisualSettings::toolBarHeight();
  auto root = std::make_unique<ui::View>(ui::Rect{{0, 0}, {w, h}});
  root->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  root->setBackgroundColor(KPhotosViewBackground);

  auto bar = std::make_unique<MendoraNavigationBar>(ui::Rect{{0, 0}, {w, b}});
  bar->setDelegate(this);
  // The root owns the bar, and the controller keeps only the pointer that addSubview returns.
  m_navigationBar = static_cast<MendoraNavigationBar*>(root->addSubview(std::move(bar)));
  // Without an album the title is left empty.
  m_navigationBar->setTitleText(m_collection ? m_collection->title() : "");

  auto toolBar = std::make_unique<PhotosViewControllerToolBar>(ui::Rect{{0, h - t}, {w, t}});
  toolBar->setDelegate(this);
  // previewMode() is 0 until a delegate is set, so the delegate must be set before the view loads
  // for the right button to be marked.
  toolBar->setSelectedButtonUsingPreviewMode(previewMode());
  m_toolBar = static_cast<PhotosViewControllerToolBar*>(root->addSubview(std::move(toolBar)));

  auto collection = std::make_unique<ui::CollectionView>(ui::Rect{{0, b}, {w, h - (b + t)}}, std::move(layout));
  collection->setIndicatorStyle(ui::ScrollViewIndicatorStyle::White);
  // The collection view itself selects nothing. A picked photo reaches selectElement through the
  // photo view's delegate, which is set in createCellContentUsingIndexPath.
  collection->setAllowsSelection(false);
  collection->setPagingEnabled(paging);
  collection->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  collection->setBackgroundColor(KPhotosViewBackground);
  // The controller keeps a non-owning pointer to the collection view, which the root owns.
  setCollectionView(static_cast<ui::CollectionView*>(root->addSubview(std::move(collection))));
  setView(std::move(root));
}

int PhotosViewController::numberOfItems(ui::CollectionView&, int /*section*/) {
  // The item count is read from the album each time, so changing photosQuantity changes what the
  // collection view sees.
  return m_collection ? int(m_collection->photosQuantity()) : 0;
}

std::unique_ptr<PhotoView> PhotosViewController::createCellContentUsingItemSize(const ui::Size& /*itemSize*/) { return nullptr; }

std::unique_ptr<ui::View> PhotosViewController::createCellContentUsingIndexPath(const ui::IndexPath& indexPath,
                                                                               const ui::Size& itemSize) {
  std::unique_ptr<PhotoView> photo = createCellContentUsingItemSize(itemSize);
  // The base class makes no content, so a cell stays empty unless a subclass supplies a photo
  // view.
  if (!photo) return nullptr;
  // The element is set before createSubviews and before the loader is chosen, because the loader
  // is built from it.
  if (m_collection) photo->setPhotosElement(m_collection->objectAtIndex(uint64_t(indexPath.item())));
  photo->setDelegate(this);
  photo->createSubviews();
  if (std::unique_ptr<CustomImagePickerThumbnailLoader> loader = photosViewThumbnailLoader(photo->photosElement().get(), m_imageManager)) {
    photo->setThumbnailLoader(std::move(loader));
    // The load starts as soon as the view exists, so the picture arrives later through the view.
    photo->thumbnailLoader()->loadThumbnail();
  }
  return photo;
}

void PhotosViewController::selectElement(std::shared_ptr<PhotosElement> element) {
  if (m_delegate) m_delegate->selectElement(std::move(element));
}

void PhotosViewController::changePreviewMode(int mode) {
  if (m_delegate) m_delegate->changePreviewMode(mode);
}

int PhotosViewController::previewMode() const { return m_delegate ? m_delegate->previewMode() : 0; }

void PhotosViewController::popViewController() {
  if (m_delegate) m_delegate->popViewController();
}

// The content offset is the top-left corner of what shows. The result is empty without a
// collection view or when no item covers that point, for example in a gap between items.
std::optional<ui::IndexPath> PhotosViewController::itemAtContentOffset() {
  return collectionView() ? collectionView()->indexPathForItemAtPoint(collectionView()->contentOffset()) : std::nullopt;
}

void PhotosViewController::scrollViewDidScroll(ui::ScrollView&) {
  if (!m_delegate) return;
  const std::optional<ui::IndexPath> item = itemAtContentOffset();
  // When no item is under the corner, the remembered place becomes 0.
  m_delegate->setActiveAssetIndex(item ? uint64_t(item->item()) : 0);
}

void PhotosViewController::scrollToPhoto(uint64_t index, unsigned scrollPosition, bool animated) {
  // An empty album has no photo to show; the place stays on 0 for the photos still to come.
  if (!collectionView() || !m_collection || m_collection->photosQuantity() == 0) return;
  // The index is not clamped here, so callers pass an index inside the album.
  collectionView()->scrollToItem(ui::IndexPath::forItem(int(index), 0), scrollPosition, animated);
}

void PhotosViewController::reloadPhotosView() {
  if (collectionView()) collectionView()->reloadData();
}

void PhotosViewController::updateSelectedCollection(const platform::PhotoLibraryChange& change) {
  auto* album = dynamic_cast<PhotosCollectionBasedOnPhotosFramework*>(m_collection.get());
  if (!album) return;
  if (const std::optional<platform::CollectionChangeDetails> object = change.changeDetailsForObject(album->collection())) {
    // When the album was deleted, neither its fetch nor its count is updated.
    if (object->objectWasDeleted()) return;
    album->setCollection(*object->objectAfterChanges);
    if (m_navigationBar) m_navigationBar->setTitleText(album->title());
  }
  const std::optional<platform::AssetFetchChangeDetails> assets = change.changeDetailsForFetchResult(album->collectionFetch());
  if (!assets) return;
  album->setCollectionFetch(assets->fetchResultAfterChanges);
  const uint64_t n = photosViewImageCount(assets->fetchResultAfterChanges);
  // The count is set before the removals run, so scrollToPhoto inside them sees a non-empty album.
  album->setPhotosQuantity(n);
  // An emptied album: the navigation takes this screen away.
  if (n == 0 || !m_delegate) return;
  // Without a per-index change list the place goes back to the first photo and every item is
  // reloaded.
  if (!assets->hasIncrementalChanges) {
    m_delegate->setActiveAssetIndex(0);
    reloadPhotosView();
    return;
  }
  if (!assets->removedIndexes.empty()) applyRemovals(*assets);
  // applyRemovals leaves the count at the album's size before insertions, so it is set back to n
  // for applyInsertions. For example, 10 photos, 3 removed and 2 inserted: the count is 7 after
  // the removals and 9 again here, and applyInsertions takes 9 - 2 = 7 as its size before.
  album->setPhotosQuantity(n);
  if (!assets->insertedIndexes.empty()) applyInsertions(*assets);
  ui::CollectionView* view = collectionView();
  if (!view) return;
  // Reloads and moves each run as their own batch, after the removal and insertion batches.
  if (!assets->changedIndexes.empty()) {
    view->performBatchUpdates([&] { view->reloadItems(photosViewItems(assets->changedIndexes)); });
  }
  if (assets->hasMoves()) {
    view->performBatchUpdates([&] {
      // Each move pairs a from index and a to index in section 0.
      for (const auto& [from, to] : assets->moves) view->moveItem(ui::IndexPath::forItem(int(from), 0), ui::IndexPath::forItem(int(to), 0));
    });
  }
}

void PhotosViewController::applyRemovals(const platform::AssetFetchChangeDetails& details) {
  const uint64_t before = photosViewImageCount(details.fetchResultBeforeChanges);
  // Example: 10 photos before, with {3, 4, 5} removed, leave 7. A place of 4 lies inside that run
  // and becomes 2. A place of 8 has three removed before it and becomes 5.
  const uint64_t remaining = before - details.removedIndexes.size();
  // Clamped, so that the place always names a photo that is left (or 0 when none is).
  const uint64_t place = PhotosViewControllerPlace::clamped(
      PhotosViewControllerPlace::afterRemovals(PhotosViewControllerPlace::clamped(m_delegate->activeAssetIndex(), before),
                                               details.removedIndexes),
      remaining);
  m_delegate->setActiveAssetIndex(place);
  // With nothing left before the insertions there is no photo to scroll to. scrollToPhoto's own
  // check sees the count n, not remaining.
  if (remaining > 0) scrollToPhoto(place, ui::kCollectionViewScrollPositionRight, false);
  // numberOfItems reads this count, so during the deletion batch the collection view sees the old
  // count less the removed items.
  m_collection->setPhotosQuantity(remaining);
  if (ui::CollectionView* view = collectionView())
    view->performBatchUpdates([&] { view->deleteItems(photosViewItems(details.removedIndexes)); });
}

void PhotosViewController::applyInsertions(const platform::AssetFetchChangeDetails& details) {
  const uint64_t n = m_collection->photosQuantity();
  // The inserted indexes belong to the album after the change, so the size before is n less their
  // number.
  const uint64_t before = n - details.insertedIndexes.size();
  // Example: n 11 with {0, 1} inserted gives a size of 9 before. A place of 4 has the run at 0 at
  // or before it, so it moves on to 6, which lies within 0…10.
  const uint64_t place = PhotosViewControllerPlace::clamped(
      PhotosViewControllerPlace::afterInsertions(PhotosViewControllerPlace::clamped(m_delegate->activeAssetIndex(), before),
                                                 details.insertedIndexes),
      n);
  m_delegate->setActiveAssetIndex(place);
  scrollToPhoto(place, ui::kCollectionViewScrollPositionRight, false);
  if (ui::CollectionView* view = collectionView())
    view->performBatchUpdates([&] { view->insertItems(photosViewItems(details.insertedIndexes)); });
}
