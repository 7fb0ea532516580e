// The gallery's album list: seven sections of albums built from the folder photo library and the
// Documents folder, and the notifications that keep the album screen in step with them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/IndexPath.h"

class DocumentsManager;

#include "Retouch/ImagePicker/CustomImagePicker/CollectionDescriptor.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionDescriptorBasedOnPhotosFramework.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsViewControllerDelegate.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnPhotosFramework.h"
#include "platform/PhotoLibraryChanges.h"
#include "platform/PhotoLibraryFetch.h"

// Names of the album list's notifications; the album screen observes them from any sender.
struct CollectionsNotifications {
  static constexpr char KReloadCollectionsView[] = "ReloadCollectionsViewNotification";
  // "Sections": array of section numbers.
  static constexpr char KReloadCollectionsViewSection[] = "ReloadCollectionsViewSectionNotification";
  // "Items": array of {"item", "section"} dictionaries.
  static constexpr char KReloadCollectionsViewItems[] = "ReloadCollectionsViewItemsNotification";
  // Payload: a ChangeDetailsDescriptor (GalleryNotificationPayload).
  static constexpr char KUpdateCollectionsViewUsingChangeDetails[] = "UpdateCollectionsViewUsingChangeDetailsNotification";
  // Payload: the platform::PhotoLibraryChange (GalleryNotificationPayload).
  static constexpr char KUpdateSelectedCollection[] = "UpdateSelectedCollectionNotification";
  // The open album is the Documents folder's and its entries changed.
  static constexpr char KReloadPhotosView[] = "ReloadPhotosViewNotification";
};

// Owns the section descriptors, builds their albums, keeps which album is open and follows the
// library's changes. The gallery's navigation controller derives from it and adds the navigation
// (opening the chosen album, going back). Main thread only, but for the library's change callback.
class CollectionsModel : public CollectionsViewControllerDelegate, public platform::PhotoLibraryChangeObserver {
 public:
  // The sections in their order: every photo, panoramas, favourites, self-portraits, screenshots,
  // the user's albums, the Documents folder.
  static constexpr uint64_t KNumberOfSections = 7;
  static constexpr uint64_t KDocumentsSection = 6;

  // activeAssetIndex with every bit set: no photo.
  static constexpr uint64_t KNoAssetIndex = ~uint64_t(0);

  // documentsManager: the scanner of the Documents folder (not owned; none leaves its section empty).
  explicit CollectionsModel(platform::PhotoLibraryFetch library, DocumentsManager* documentsManager = nullptr);
  ~CollectionsModel() override;
  CollectionsModel(const CollectionsModel&) = delete;
  CollectionsModel& operator=(const CollectionsModel&) = delete;

  const platform::PhotoLibraryFetch& library() const { return m_library; }
  const std::vector<std::unique_ptr<CollectionDescriptor>>& collectionsDescriptors() const { return m_descriptors; }

  // Asks for access; only an authorised library goes on to statusAutorized, anything else leaves
  // every section empty, the Documents folder's included.
  void createCollections() override;
  // Starts following the library's changes, then, on the main queue, builds every section and
  // posts "ReloadCollectionsViewNotification".
  void statusAutorized();
  void createPhotosCollections();
  void createPhotosCollectionUsingDescriptor(CollectionDescriptor& descriptor);

  // The album list as the album screen asks for it.
  uint64_t numberOfSections() const override { return m_descriptors.size(); }
  uint64_t itemsInSection(uint64_t section) const override;
  // Null past the section's albums.
  std::shared_ptr<PhotosCollection> collectionAtIndex(uint64_t index, uint64_t section) const override;

  // The open album: the first tap wins until the album list shows again.
  void setSelectedCollection(std::shared_ptr<PhotosCollection> collection) override;
  bool isCollectionSelected() const override { return m_selectedPhotosCollection != nullptr; }
  const std::shared_ptr<PhotosCollection>& selectedPhotosCollection() const { return m_selectedPhotosCollection; }
  int previewMode() const { return m_previewMode; }
  void setPreviewMode(int mode) { m_previewMode = mode; }
  uint64_t activeAssetIndex() const { return m_activeAssetIndex; }
  void setActiveAssetIndex(uint64_t index) { m_activeAssetIndex = index; }
  // Back on the album list: no open album, the smallest thumbnails, no place in an album.
  void resetSelection();

  // The Documents folder changed: scans it again and brings its section up to date.
  void documentsFolderDidChange();

  // Any thread: hops to the main queue and updates the albums there.
  void photoLibraryDidChange(std::shared_ptr<const platform::PhotoLibraryChange> change) override;
  // Brings every library section up to date and tells the album screen what changed.
  void updateCollectionsUsingChangeInstance(const platform::PhotoLibraryChange& change);

 protected:
  // Takes the open album's screen away (animated) when the album has emptied.
  virtual void popTopScreen() = 0;

 private:
  void createCollectionsDescriptors();
  void createDocumentsCollection(CollectionDescriptor& descriptor);
  void postReloadSection(uint64_t section);
  // The open album emptied: back to the album list, as the back button goes.
  void leaveEmptiedAlbum();
  void updateSection(CollectionDescriptorBasedOnPhotosFramework& descriptor, const platform::PhotoLibraryChange& change);
  // Brings one album up to date; index paths of tiles to redraw go into marks.
  void updateCollection(PhotosCollectionBasedOnPhotosFramework& album, const ui::IndexPath& indexPath,
                        const platform::PhotoLibraryChange& change, std::vector<ui::IndexPath>& marks);

  platform::PhotoLibraryFetch m_library;
  DocumentsManager* m_documentsManager;
  std::vector<std::unique_ptr<CollectionDescriptor>> m_descriptors;
  std::unique_ptr<platform::PhotoLibraryChanges> m_libraryChanges;
  std::shared_ptr<PhotosCollection> m_selectedPhotosCollection;
  int m_previewMode = 0;
  uint64_t m_activeAssetIndex = KNoAssetIndex;
  // Work queued on the main queue checks that the model still exists.
  std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
