// Building the album list's sections and answering the album screen's questions about them.
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsModel.h"

#include "Retouch/ImagePicker/CustomImagePicker/ChangeDetailsDescriptor.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionDescriptorBasedOnDocumentsFolder.h"
#include "Retouch/ImagePicker/CustomImagePicker/DocumentsManager.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnDocumentsFolder.h"
#include "Retouch/ImagePicker/CustomImagePicker/GalleryNotificationPayload.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionsBuilder.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

namespace {

// These are the library collection type and subtype that fill one section.
struct CollectionsModelSectionKind {
  int64_t type;
  int64_t subtype;
};

// Sections 0 to 5, in order.
constexpr CollectionsModelSectionKind KCollectionsModelLibrarySections[] = {
    {platform::PhotoCollectionKind::KSmartAlbum, platform::PhotoCollectionKind::KSmartAlbumUserLibrary},
    {platform::PhotoCollectionKind::KSmartAlbum, platform::PhotoCollectionKind::KSmartAlbumPanoramas},
    {platform::PhotoCollectionKind::KSmartAlbum, platform::PhotoCollectionKind::KSmartAlbumFavorites},
    {platform::PhotoCollectionKind::KSmartAlbum, platform::PhotoCollectionKind::KSmartAlbumSelfPortraits},
    {platform::PhotoCollectionKind::KSmartAlbum, platform::PhotoCollectionKind::KSmartAlbumScreenshots},
    {platform::PhotoCollectionKind::KAlbum, platform::PhotoCollectionKind::KAlbumRegular},
};

// A tile is redrawn once however many of its parts changed.
void markCollection(std::vector<ui::IndexPath>& marks, const ui::IndexPath& indexPath) {
  // Only a repeat of the last mark is dropped. updateCollection marks the same tile back to back,
  // so an asset change and an object change at (section 3, item 0) leave one entry.
  if (marks.empty() || marks.back() != indexPath) marks.push_back(indexPath);
}

}  // namespace

// The sections exist from construction, but they get albums only through createCollections once
// the library is authorized.
CollectionsModel::CollectionsModel(platform::PhotoLibraryFetch library, DocumentsManager* documentsManager)
    : m_library(std::move(library)), m_documentsManager(documentsManager) {
  createCollectionsDescriptors();
}

CollectionsModel::~CollectionsModel() = default;

// Sections 0 to 5 come from the library table and section 6 is the Documents folder. Each section
// number equals its index, which itemsInSection and collectionAtIndex rely on.
void CollectionsModel::createCollectionsDescriptors() {
  uint64_t section = 0;
  for (const CollectionsModelSectionKind& kind : KCollectionsModelLibrarySections)
    m_descriptors.push_back(std::make_unique<CollectionDescriptorBasedOnPhotosFramework>(kind.type, kind.subtype, section++));
  m_descriptors.push_back(std::make_unique<CollectionDescriptorBasedOnDocumentsFolder>(section));
}

void CollectionsModel::createCollections() {
  // Without authorization nothing is observed or built, and every section stays empty.
  if (m_library.authorizationStatus() != platform::PhotoAuthorizationStatus::Authorized) return;
  statusAutorized();
}

void CollectionsModel::statusAutorized() {
  // The change observer is registered before the albums are built on the main thread.
  m_libraryChanges = std::make_unique<platform::PhotoLibraryChanges>(m_library);
  m_libraryChanges->registerChangeObserver(this);
  // The weak pointer expires once the model, which owns m_lifetime, is destroyed. The deferred
  // block then returns without touching this.
  std::weak_ptr<int> alive = m_lifetime;
  platform::RunLoop::main().performOnMainThread(
      [this, alive] {
        if (alive.expired()) return;
        createPhotosCollections();
        // One reload of the whole list is posted after every section has been built.
        if (!m_descriptors.empty())
          platform::NotificationCenter::defaultCenter().post(CollectionsNotifications::KReloadCollectionsView, this);
      },
      false);
}

void CollectionsModel::createPhotosCollections() {
  for (const std::unique_ptr<CollectionDescriptor>& descriptor : m_descriptors) createPhotosCollectionUsingDescriptor(*descriptor);
}

void CollectionsModel::createPhotosCollectionUsingDescriptor(CollectionDescriptor& descriptor) {
  // Library sections are filled by the builder from their type and subtype. Any other kind is
  // taken as the Documents section.
  if (auto* library = dynamic_cast<CollectionDescriptorBasedOnPhotosFramework*>(&descriptor)) {
    PhotosCollectionsBuilder(m_library).createPhotosCollectionUsingDescriptor(*library);
  } else {
    createDocumentsCollection(descriptor);
  }
}

void CollectionsModel::createDocumentsCollection(CollectionDescriptor& descriptor) {
  // With no manager or an empty folder, the section's content is left as it was.
  if (!m_documentsManager || m_documentsManager->items().empty()) return;
  auto album = std::make_shared<PhotosCollectionBasedOnDocumentsFolder>();
  album->setDocumentsFolderContent(m_documentsManager->items());
  album->setPhotosQuantity(m_documentsManager->items().size());
  // The Documents section holds exactly one album: the folder with all its items.
  descriptor.setCollectionContent(CollectionDescriptor::Content{std::move(album)});
}

void CollectionsModel::postReloadSection(uint64_t section) {
  // The payload is {"Sections": [section]}.
  platform::PropertyList sections = platform::PropertyList::array({platform::PropertyList::integer(int64_t(section))});
  platform::NotificationCenter::defaultCenter().post(CollectionsNotifications::KReloadCollectionsViewSection, this,
                                                     platform::PropertyList::dictionary({{"Sections", sections}}));
}

void CollectionsModel::leaveEmptiedAlbum() {
  // Without the reset the emptied album stays chosen and every later tap on a tile is ignored.
  resetSelection();
  // This runs after the reset, so the next tap on a tile can be taken as a new choice.
  popTopScreen();
}

void CollectionsModel::documentsFolderDidChange() {
  if (!m_documentsManager) return;
  // The manager rereads the folder first, so the counts below are the folder's current ones.
  m_documentsManager->update();
  for (const std::unique_ptr<CollectionDescriptor>& descriptor : m_descriptors) {
    if (!dynamic_cast<CollectionDescriptorBasedOnDocumentsFolder*>(descriptor.get())) continue;
    // held keeps the album alive even after an emptied section drops it, so the selection
    // comparison below still works.
    std::shared_ptr<PhotosCollection> held = descriptor->numberOfCollections() > 0 ? descriptor->collectionContent()->front() : nullptr;
    if (auto* album = dynamic_cast<PhotosCollectionBasedOnDocumentsFolder*>(held.get())) {
      const size_t n = m_documentsManager->items().size();
      album->setDocumentsFolderContent(m_documentsManager->items());
      album->setPhotosQuantity(n);
      // An emptied folder removes the album from the section, and the section then shows no tiles.
      if (n == 0) descriptor->setCollectionContent(std::nullopt);
      // Only when this album is open: a folder with pictures reloads the photos screen, and an
      // empty one closes it.
      if (m_selectedPhotosCollection == held) {
        if (n > 0) platform::NotificationCenter::defaultCenter().post(CollectionsNotifications::KReloadPhotosView, this);
        else leaveEmptiedAlbum();
      }
    } else {
      // If the section had no album (the folder had no pictures before), one is built now,
      // provided the folder has items.
      createDocumentsCollection(*descriptor);
    }
    // The section is reloaded in either case, and the walk stops at the first Documents section.
    postReloadSection(descriptor->collectionSection());
    return;
  }
}

uint64_t CollectionsModel::itemsInSection(uint64_t section) const {
  // A section out of range has no items.
  return section < m_descriptors.size() ? m_descriptors[section]->numberOfCollections() : 0;
}

std::shared_ptr<PhotosCollection> CollectionsModel::collectionAtIndex(uint64_t index, uint64_t section) const {
  // An index or section out of range gives null.
  if (section >= m_descriptors.size() || index >= m_descriptors[section]->numberOfCollections()) return nullptr;
  return (*m_descriptors[section]->collectionContent())[index];
}

void CollectionsModel::setSelectedCollection(std::shared_ptr<PhotosCollection> collection) {
  // Only the first choice is kept. A second tap before resetSelection, for example during the
  // flip, is ignored.
  if (!m_selectedPhotosCollection) m_selectedPhotosCollection = std::move(collection);
}

void CollectionsModel::resetSelection() {
  m_selectedPhotosCollection.reset();
  // Clearing the selection also clears the open album's preview mode and active asset.
  m_previewMode = 0;
  m_activeAssetIndex = KNoAssetIndex;
}

void CollectionsModel::photoLibraryDidChange(std::shared_ptr<const platform::PhotoLibraryChange> change) {
  // The change is handled on the main thread, and skipped if the model is gone by then. The lambda
  // holds the change until it runs.
  std::weak_ptr<int> alive = m_lifetime;
  platform::RunLoop::main().performOnMainThread(
      [this, alive, change = std::move(change)] {
        if (!alive.expired()) updateCollectionsUsingChangeInstance(*change);
      },
      false);
}

void CollectionsModel::updateCollectionsUsingChangeInstance(const platform::PhotoLibraryChange& change) {
  for (const std::unique_ptr<CollectionDescriptor>& descriptor : m_descriptors) {
    // Library changes never touch the Documents section.
    if (auto* library = dynamic_cast<CollectionDescriptorBasedOnPhotosFramework*>(descriptor.get())) updateSection(*library, change);
  }
}

void CollectionsModel::updateSection(CollectionDescriptorBasedOnPhotosFramework& descriptor,
                                     const platform::PhotoLibraryChange& change) {
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  const int section = int(descriptor.collectionSection());
  // A section without a fetch has never had albums. It is rebuilt whole and reloaded, with no
  // change details worked out.
  if (!descriptor.fetch()) {
    createPhotosCollectionUsingDescriptor(descriptor);
    postReloadSection(uint64_t(section));
    return;
  }
  std::vector<ui::IndexPath> marks;
  if (descriptor.collectionContent()) {
    // A copy: the open album's update may pop screens, which must not disturb this walk.
    const CollectionDescriptor::Content albums = *descriptor.collectionContent();
    for (size_t i = 0; i < albums.size(); ++i) {
      if (auto* album = dynamic_cast<PhotosCollectionBasedOnPhotosFramework*>(albums[i].get()))
        updateCollection(*album, ui::IndexPath::forItem(int(i), section), change, marks);
    }
  }
  // The payload is {"Items": [{"item", "section"}, …]}, one entry per marked tile.
  if (!marks.empty()) {
    platform::PropertyList items = platform::PropertyList::array();
    for (const ui::IndexPath& mark : marks)
      items.mutableArray().push_back(platform::PropertyList::dictionary(
          {{"item", platform::PropertyList::integer(mark.item())}, {"section", platform::PropertyList::integer(mark.section)}}));
    center.post(CollectionsNotifications::KReloadCollectionsViewItems, this, platform::PropertyList::dictionary({{"Items", items}}));
  }
  // The fresh descriptor is the same section built from scratch, giving the library's state after
  // the change.
  auto fresh = std::make_unique<CollectionDescriptorBasedOnPhotosFramework>(descriptor.collectionType(),
                                                                            descriptor.collectionSubtype(), section);
  createPhotosCollectionUsingDescriptor(*fresh);
  // A section left without albums has no fetch: every album it had is removed.
  const platform::CollectionFetchResult after = fresh->fetch().value_or(platform::CollectionFetchResult(std::vector<std::string>{}, {}));
  // The details compare the section's old fetch with the fresh one. The payload carries the list's
  // own section and the fresh descriptor, which is moved into it.
  ChangeDetailsDescriptor payload{platform::changeDetailsFromFetchResult(*descriptor.fetch(), after, false), &descriptor,
                                  std::move(fresh)};
  GalleryNotificationPayload<ChangeDetailsDescriptor>::post(CollectionsNotifications::KUpdateCollectionsViewUsingChangeDetails,
                                                            this, payload);
}

void CollectionsModel::updateCollection(PhotosCollectionBasedOnPhotosFramework& album, const ui::IndexPath& indexPath,
                                        const platform::PhotoLibraryChange& change, std::vector<ui::IndexPath>& marks) {
  // Each of these is empty when the change did not touch that album's assets or the collection
  // itself.
  const std::optional<platform::AssetFetchChangeDetails> assets = change.changeDetailsForFetchResult(album.collectionFetch());
  const std::optional<platform::CollectionChangeDetails> object = change.changeDetailsForObject(album.collection());
  // The open album's fetch and count are not replaced here. The open-album notification carries
  // the change, and remaining starts at the old count.
  if (m_selectedPhotosCollection.get() == &album) {
    uint64_t remaining = album.photosQuantity();
    if (assets) {
      // Only images count. An album left with three videos and no images counts as emptied, and
      // its screen is closed.
      remaining = assets->fetchResultAfterChanges.countOfAssetsWithMediaType(platform::PhotoMediaType::Image);
      if (remaining > 0) {
        markCollection(marks, indexPath);
      } else {
        leaveEmptiedAlbum();
      }
    }
    if (remaining > 0 && object) markCollection(marks, indexPath);
    // This is posted even when the album emptied, after the selection was reset.
    GalleryNotificationPayload<platform::PhotoLibraryChange>::post(CollectionsNotifications::KUpdateSelectedCollection, this,
                                                                   change);
    return;
  }
  if (assets) {
    // Any other album takes the new fetch and image count. Its tile is redrawn only if images
    // remain.
    album.setCollectionFetch(assets->fetchResultAfterChanges);
    album.setPhotosQuantity(assets->fetchResultAfterChanges.countOfAssetsWithMediaType(platform::PhotoMediaType::Image));
    if (album.photosQuantity() > 0) markCollection(marks, indexPath);
  }
  // A changed collection, such as a new title, is taken only while the album still has images.
  if (object && object->objectAfterChanges && album.photosQuantity() > 0) {
    album.setCollection(*object->objectAfterChanges);
    markCollection(marks, indexPath);
  }
}
