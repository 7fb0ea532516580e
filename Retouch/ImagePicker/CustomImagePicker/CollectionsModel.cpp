// Building the album list's sections and answering the album screen's questions about them.
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsModel.h"

#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionsBuilder.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

namespace {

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

}  // namespace

CollectionsModel::CollectionsModel(platform::PhotoLibraryFetch library, DocumentsSection documents)
    : m_library(std::move(library)), m_documents(std::move(documents)) {
  createCollectionsDescriptors();
}

void CollectionsModel::createCollectionsDescriptors() {
  uint64_t section = 0;
  for (const CollectionsModelSectionKind& kind : KCollectionsModelLibrarySections)
    m_descriptors.push_back(std::make_unique<CollectionDescriptorBasedOnPhotosFramework>(kind.type, kind.subtype, section++));
  m_descriptors.push_back(m_documents.makeDescriptor ? m_documents.makeDescriptor(section)
                                                     : std::make_unique<CollectionDescriptor>(section));
}

void CollectionsModel::createCollections() {
  if (m_library.authorizationStatus() != platform::PhotoAuthorizationStatus::Authorized) return;
  statusAutorized();
}

void CollectionsModel::statusAutorized() {
  startObservingLibraryChanges();
  std::weak_ptr<int> alive = m_lifetime;
  platform::RunLoop::main().performOnMainThread(
      [this, alive] {
        if (alive.expired()) return;
        createPhotosCollections();
        if (!m_descriptors.empty())
          platform::NotificationCenter::defaultCenter().post(CollectionsNotifications::KReloadCollectionsView, this);
      },
      false);
}

void CollectionsModel::createPhotosCollections() {
  for (const std::unique_ptr<CollectionDescriptor>& descriptor : m_descriptors) createPhotosCollectionUsingDescriptor(*descriptor);
}

void CollectionsModel::createPhotosCollectionUsingDescriptor(CollectionDescriptor& descriptor) {
  if (auto* library = dynamic_cast<CollectionDescriptorBasedOnPhotosFramework*>(&descriptor)) {
    PhotosCollectionsBuilder(m_library).createPhotosCollectionUsingDescriptor(*library);
  } else if (m_documents.build) {
    m_documents.build(descriptor);
  }
}

uint64_t CollectionsModel::itemsInSection(uint64_t section) const {
  return section < m_descriptors.size() ? m_descriptors[section]->numberOfCollections() : 0;
}

std::shared_ptr<PhotosCollection> CollectionsModel::collectionAtIndex(uint64_t index, uint64_t section) const {
  if (section >= m_descriptors.size() || index >= m_descriptors[section]->numberOfCollections()) return nullptr;
  return (*m_descriptors[section]->collectionContent())[index];
}
