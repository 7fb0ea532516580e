// The album screen: its views, its tiles and how library changes reach them.
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsViewController.h"

#include "Retouch/ImagePicker/CustomImagePicker/ChangeDetailsDescriptor.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionView.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsModel.h"
#include "Retouch/ImagePicker/CustomImagePicker/GalleryNotificationPayload.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnDocumentsFolder.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnPhotosFramework.h"
#include "Retouch/ImagePicker/CustomImagePicker/ThumbnailLoaderBasedOnFileInfo.h"
#include "Retouch/ImagePicker/CustomImagePicker/ThumbnailLoaderBasedOnPHAsset.h"
#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"
#include "platform/Bundle.h"
#include "platform/ui/Screen.h"

namespace {

// Shared by the root view and the grid behind the tiles.
const ui::Color KCollectionsViewBackground = ui::Color::rgb(24, 24, 24);

// Reads the "Sections" array of the notification's userInfo into section numbers, in the posted
// order, for reloadSections.
std::vector<int> collectionsViewSections(const platform::Notification& notification) {
  std::vector<int> sections;
  for (const platform::PropertyList& section : notification.userInfo["Sections"].arrayValue()) sections.push_back(section.intValue());
  return sections;
}

// The loader of an album's first picture: a library photo's through the image manager, a Documents
// file's through the gallery's loading queue.
std::unique_ptr<CustomImagePickerThumbnailLoader> collectionsViewThumbnailLoader(const PhotosCollection* album) {
  // A library album gets a loader even without a first photo; the loader's asset is then left
  // unset.
  if (const auto* library = dynamic_cast<const PhotosCollectionBasedOnPhotosFramework*>(album)) {
    auto loader = std::make_unique<ThumbnailLoaderBasedOnPHAsset>();
    if (std::optional<platform::PhotoLibraryAsset> first = library->firstAsset())
      loader->setAsset(platform::PhotoAsset{first->path(), first->modificationDate});
    return loader;
  }
  // A Documents album's loader gets whatever firstFileInfo returns.
  if (const auto* documents = dynamic_cast<const PhotosCollectionBasedOnDocumentsFolder*>(album)) {
    auto loader = std::make_unique<ThumbnailLoaderBasedOnFileInfo>();
    loader->setFileInfo(documents->firstFileInfo());
    return loader;
  }
  // Any other album type, or a null album (dynamic_cast of a null pointer yields null), gets no
  // loader, and its tile then loads no picture.
  return nullptr;
}

}  // namespace

// Each handler captures this, so the destructor's removeObserver is what keeps a later post from
// reaching a deleted controller. Posts from any sender are taken.
CollectionsViewController::CollectionsViewController() {
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, CollectionsNotifications::KReloadCollectionsView, [this](const platform::Notification&) {
    reloadCollectionsView();
  });
  center.addObserver(this, CollectionsNotifications::KReloadCollectionsViewSection,
                     [this](const platform::Notification& notification) { reloadCollectionsViewSection(notification); });
  center.addObserver(this, CollectionsNotifications::KReloadCollectionsViewItems,
                     [this](const platform::Notification& notification) { reloadCollectionsViewItems(notification); });
  center.addObserver(this, CollectionsNotifications::KUpdateCollectionsViewUsingChangeDetails,
                     [this](const platform::Notification& notification) { updateCollectionsViewUsingChangeDetails(notification); });
  setInterItemSpacingX(VisualSettings::spaceBetweenElements());
}

CollectionsViewController::~CollectionsViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void CollectionsViewController::loadView() {
  // The root fills the main screen. The bar takes the top b points and the grid takes the rest, so
  // tile size and column count are worked out from that lower area.
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  const double w = screen.size.width, h = screen.size.height, b = VisualSettings::navigationBarHeight();
  auto root = std::make_unique<ui::View>(ui::Rect{{0, 0}, {w, h}});
  root->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  root->setBackgroundColor(KCollectionsViewBackground);

  auto bar = std::make_unique<MendoraNavigationBar>(ui::Rect{{0, 0}, {w, b}});
  bar->setDelegate(this);
  // The root owns the bar once it is added; the kept pointer, cast back from the returned subview,
  // does not own it.
  m_navigationBar = static_cast<MendoraNavigationBar*>(root->addSubview(std::move(bar)));
  m_navigationBar->setTitleText(platform::Bundle::mainBundle().localizedString("Albums"));

  auto layout = std::make_unique<CollectionsViewLayout>();
  layout->setInterItemSpacingY(VisualSettings::spaceBetweenElements());
  const ui::Size content{w, h - b};
  layout->setItemSize(collectionViewItemSize(content));
  layout->setNumberOfColumns(int64_t(elementsInRow(content)));
  // Taken before the layout moves into the collection view, which then owns it;
  // viewWillTransitionToSize reaches the layout through this pointer.
  m_layout = layout.get();

  auto collection = std::make_unique<ui::CollectionView>(ui::Rect{{0, b}, content}, std::move(layout));
  collection->setIndicatorStyle(ui::ScrollViewIndicatorStyle::White);
  // Item selection stays off; tiles reach the model through their delegate, this controller, which
  // passes calls on to m_delegate.
  collection->setAllowsSelection(false);
  collection->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  collection->setBackgroundColor(KCollectionsViewBackground);
  setCollectionView(static_cast<ui::CollectionView*>(root->addSubview(std::move(collection))));
  setView(std::move(root));
}

void CollectionsViewController::viewDidLoad() {
  BaseContentController::viewDidLoad();
  // Data source and delegate are set before createCollections, so the reload the model posts once
  // its albums exist finds the grid wired.
  collectionView()->setDataSource(this);
  collectionView()->setCollectionDelegate(this);
  if (m_delegate) m_delegate->createCollections();
}

void CollectionsViewController::viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) {
  BaseContentController::viewWillTransitionToSize(size, coordinator);
  const double b = VisualSettings::navigationBarHeight();
  const ui::Size item = collectionViewItemSize({size.width, size.height - 2 * b});
  // Both the controller's item size and the layout's change, and invalidateLayout makes the next
  // prepareLayout place every tile anew.
  setItemSize(item);
  m_layout->setItemSize(item);
  m_layout->setNumberOfColumns(int64_t(elementsInRow(size)));
  m_layout->invalidateLayout();
}

// Without a delegate the grid is empty; the model's unsigned counts are narrowed to int for the
// view.
int CollectionsViewController::numberOfSections(ui::CollectionView&) { return m_delegate ? int(m_delegate->numberOfSections()) : 0; }

int CollectionsViewController::numberOfItems(ui::CollectionView&, int section) {
  return m_delegate ? int(m_delegate->itemsInSection(uint64_t(section))) : 0;
}

std::unique_ptr<ui::View> CollectionsViewController::createCellContentUsingIndexPath(const ui::IndexPath& indexPath,
                                                                                    const ui::Size& itemSize) {
  // Null when there is no delegate or the item is past its section's albums. The tile is still
  // built, just with no album and no loader.
  std::shared_ptr<PhotosCollection> album =
      m_delegate ? m_delegate->collectionAtIndex(uint64_t(indexPath.item()), uint64_t(indexPath.section)) : nullptr;
  auto tile = std::make_unique<CollectionView>(ui::Rect{{0, 0}, itemSize});
  tile->setPhotosCollection(album);
  tile->setDelegate(this);
  tile->createSubviews();
  if (std::unique_ptr<CustomImagePickerThumbnailLoader> loader = collectionsViewThumbnailLoader(album.get())) {
    tile->setThumbnailLoader(std::move(loader));
    // The loader has already moved into the tile, so it is reached through the tile to start the
    // load.
    tile->thumbnailLoader()->loadThumbnail();
  }
  return tile;
}

void CollectionsViewController::setSelectedCollection(std::shared_ptr<PhotosCollection> collection) {
  if (m_delegate) m_delegate->setSelectedCollection(std::move(collection));
}

void CollectionsViewController::showSelectedCollection() {
  if (m_delegate) m_delegate->showSelectedCollection();
}

void CollectionsViewController::popViewController() {
  if (m_delegate) m_delegate->popViewController();
}

void CollectionsViewController::reloadCollectionsView() {
  // Notifications may arrive before loadView has made the grid; then there is nothing to reload.
  if (collectionView()) collectionView()->reloadData();
}

void CollectionsViewController::reloadCollectionsViewSection(const platform::Notification& notification) {
  if (collectionView()) collectionView()->reloadSections(collectionsViewSections(notification));
}

void CollectionsViewController::reloadCollectionsViewItems(const platform::Notification& notification) {
  if (!collectionView()) return;
  std::vector<ui::IndexPath> items;
  // Each {"item", "section"} dictionary becomes one index path, and all of them are reloaded in a
  // single batch.
  for (const platform::PropertyList& item : notification.userInfo["Items"].arrayValue())
    items.push_back(ui::IndexPath::forItem(item["item"].intValue(), item["section"].intValue()));
  collectionView()->performBatchUpdates([&] { collectionView()->reloadItems(items); });
}

void CollectionsViewController::updateCollectionsViewUsingChangeDetails(const platform::Notification&) {
  // The payload is not carried in the notification. It is whatever GalleryNotificationPayload
  // holds at that moment, and nothing happens when it holds none.
  if (const ChangeDetailsDescriptor* change = GalleryNotificationPayload<ChangeDetailsDescriptor>::current())
    updateCollectionsViewUsingChangeDetails(*change);
}

void CollectionsViewController::updateCollectionsViewUsingChangeDetails(const ChangeDetailsDescriptor& change) {
  // old is the section's descriptor behind the grid and is edited in place; fresh is the newly
  // fetched one and is only read.
  CollectionDescriptorBasedOnPhotosFramework& old = *change.descriptor;
  const CollectionDescriptorBasedOnPhotosFramework& fresh = *change.nDescriptor;
  const platform::CollectionFetchChangeDetails& details = change.changeDetails;
  const int section = int(old.collectionSection());
  old.setFetch(fresh.fetch());
  ui::CollectionView* view = collectionView();
  // Without incremental details the whole content is copied and the section is reloaded in one go.
  if (!details.hasIncrementalChanges) {
    old.setCollectionContent(fresh.collectionContent());
    if (view) view->reloadSections({section});
    return;
  }
  // Turns content indexes into index paths of this one section.
  const auto paths = [section](const std::vector<size_t>& indexes) {
    std::vector<ui::IndexPath> list;
    for (size_t index : indexes) list.push_back(ui::IndexPath::forItem(int(index), section));
    return list;
  };
  // Each kind of change is its own batch, so each batch's counts add up on their own.
  const auto batch = [view](const std::function<void()>& model, const std::function<void()>& items) {
    // Inside one batch the model is edited before the view calls. With no grid loaded only the
    // model changes, so the items lambdas, which use view, never run on null.
    if (view) view->performBatchUpdates([&] { model(), items(); });
    else model();
  };
  if (!details.removedIndexes.empty()) {
    batch([&] {
      CollectionDescriptor::Content& content = *old.mutableCollectionContent();
      // Erasing from the back keeps the indexes still to come valid when they ascend: [a,b,c,d]
      // less {1,3} erases d, then b, leaving [a,c].
      for (auto it = details.removedIndexes.rbegin(); it != details.removedIndexes.rend(); ++it) content.erase(content.begin() + long(*it));
      // An emptied section holds no content rather than an empty vector; the insertion step
      // emplaces one again.
      if (content.empty()) old.setCollectionContent(std::nullopt);
    }, [&] { view->deleteItems(paths(details.removedIndexes)); });
  }
  if (!details.insertedIndexes.empty()) {
    batch([&] {
      std::optional<CollectionDescriptor::Content>& content = old.mutableCollectionContent();
      if (!content) content.emplace();
      // Indexes name places in fresh, so inserting in ascending order rebuilds fresh's order:
      // [a,c] with {1,3} from [a,b,c,d] gets b at 1, then d at 3.
      for (size_t index : details.insertedIndexes) content->insert(content->begin() + long(index), (*fresh.collectionContent())[index]);
    }, [&] { view->insertItems(paths(details.insertedIndexes)); });
  }
  // Changed items and moves don't patch the content. It is copied whole from fresh, and then the
  // view reloads or moves the named tiles.
  if (!details.changedIndexes.empty()) {
    batch([&] { old.setCollectionContent(fresh.collectionContent()); }, [&] { view->reloadItems(paths(details.changedIndexes)); });
  }
  if (details.hasMoves()) {
    batch([&] { old.setCollectionContent(fresh.collectionContent()); }, [&] {
      for (const auto& [from, to] : details.moves)
        view->moveItem(ui::IndexPath::forItem(int(from), section), ui::IndexPath::forItem(int(to), section));
    });
  }
}
