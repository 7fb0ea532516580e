// The gallery's album list: seven sections of albums built from the folder photo library and the
// Documents folder, and the notifications that keep the album screen in step with them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionDescriptor.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionDescriptorBasedOnPhotosFramework.h"
#include "platform/PhotoLibraryFetch.h"

// Names of the album list's notifications; the album screen observes them from any sender.
struct CollectionsNotifications {
  static constexpr char KReloadCollectionsView[] = "ReloadCollectionsViewNotification";
  // "Sections": array of section numbers.
  static constexpr char KReloadCollectionsViewSection[] = "ReloadCollectionsViewSectionNotification";
  // "Items": array of {"item", "section"} dictionaries.
  static constexpr char KReloadCollectionsViewItems[] = "ReloadCollectionsViewItemsNotification";
  static constexpr char KUpdateCollectionsViewUsingChangeDetails[] = "UpdateCollectionsViewUsingChangeDetailsNotification";
};

// Owns the section descriptors and builds their albums. Main thread only.
class CollectionsModel {
 public:
  // The sections in their order: every photo, panoramas, favourites, self-portraits, screenshots,
  // the user's albums, the Documents folder.
  static constexpr uint64_t KNumberOfSections = 7;
  static constexpr uint64_t KDocumentsSection = 6;

  // The Documents folder's section is made and filled by the Documents folder's own pieces.
  struct DocumentsSection {
    std::function<std::unique_ptr<CollectionDescriptor>(uint64_t section)> makeDescriptor;
    // Fills the section from the folder's current entries.
    std::function<void(CollectionDescriptor& descriptor)> build;
  };

  explicit CollectionsModel(platform::PhotoLibraryFetch library, DocumentsSection documents = {});
  virtual ~CollectionsModel() = default;
  CollectionsModel(const CollectionsModel&) = delete;
  CollectionsModel& operator=(const CollectionsModel&) = delete;

  const platform::PhotoLibraryFetch& library() const { return m_library; }
  const std::vector<std::unique_ptr<CollectionDescriptor>>& collectionsDescriptors() const { return m_descriptors; }

  // Asks for access; only an authorised library goes on to statusAutorized, anything else leaves
  // every section empty, the Documents folder's included.
  void createCollections();
  // Starts following the library's changes, then, on the main queue, builds every section and
  // posts "ReloadCollectionsViewNotification".
  void statusAutorized();
  void createPhotosCollections();
  void createPhotosCollectionUsingDescriptor(CollectionDescriptor& descriptor);

  // The album list as the album screen asks for it.
  uint64_t numberOfSections() const { return m_descriptors.size(); }
  uint64_t itemsInSection(uint64_t section) const;
  // Null past the section's albums.
  std::shared_ptr<PhotosCollection> collectionAtIndex(uint64_t index, uint64_t section) const;

 protected:
  // Called once access is granted; following the library's changes starts here.
  virtual void startObservingLibraryChanges() {}

 private:
  void createCollectionsDescriptors();

  platform::PhotoLibraryFetch m_library;
  DocumentsSection m_documents;
  std::vector<std::unique_ptr<CollectionDescriptor>> m_descriptors;
  // Work queued on the main queue checks that the model still exists.
  std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
