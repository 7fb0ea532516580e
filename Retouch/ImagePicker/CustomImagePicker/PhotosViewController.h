// The second screen of the gallery: one album's photos, as a grid of thumbnails or as pages.
#pragma once

#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/BaseContentController.h"
#include "Retouch/ImagePicker/CustomImagePicker/MendoraNavigationBar.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotoView.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollection.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerDelegate.h"
#include "platform/ImageManager.h"
#include "platform/PhotoLibraryChange.h"
#include "platform/ui/CollectionViewFlowLayout.h"

class PhotosViewControllerToolBar;

// The album's title bar at the top, the preview-mode bar at the bottom and the photos between.
// The place in the album (the photo at the top-left corner) lives with the delegate, so that a
// mode switch, a new screen or a library change keeps it; the screen writes it on every scroll.
// The screen applies the library's changes to its album itself. Main thread only.
class PhotosViewController : public BaseContentController,
                             public PhotoViewDelegate,
                             public PhotosViewControllerToolBarDelegate,
                             public NavigationBarDelegate {
 public:
  // Observes the open album's notifications until it goes. Library photos' pictures come from
  // the image manager.
  explicit PhotosViewController(std::shared_ptr<PhotosCollection> collection,
                                platform::ImageManager& imageManager = platform::ImageManager::defaultManager());
  ~PhotosViewController() override;

  // One section of the album's photos.
  int numberOfSections(ui::CollectionView&) override { return 1; }
  int numberOfItems(ui::CollectionView&, int section) override;
  // The subclass's photo view for the item's photo, its picture on the way.
  std::unique_ptr<ui::View> createCellContentUsingIndexPath(const ui::IndexPath& indexPath, const ui::Size& itemSize) override;
  // The subclass's photo view of that size; none in the base.
  virtual std::unique_ptr<PhotoView> createCellContentUsingItemSize(const ui::Size& itemSize);

  // Passed on to the delegate.
  void selectElement(std::shared_ptr<PhotosElement> element) override;
  void changePreviewMode(int mode) override;
  int previewMode() const override;
  void popViewController() override;

  // Remembers the photo at the top-left corner of what shows.
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  // "ReloadPhotosViewNotification": the Documents folder's album changed.
  void reloadPhotosView();
  // "UpdateSelectedCollectionNotification": brings the album, its title, its items and the place
  // up to date with the library's change.
  void updateSelectedCollection(const platform::PhotoLibraryChange& change);

  MendoraNavigationBar* navigationBar() const { return m_navigationBar; }
  PhotosViewControllerToolBar* toolBar() const { return m_toolBar; }
  const std::shared_ptr<PhotosCollection>& collection() const { return m_collection; }
  PhotosViewControllerDelegate* delegate() const { return m_delegate; }
  void setDelegate(PhotosViewControllerDelegate* delegate) { m_delegate = delegate; }

 protected:
  // The screen's views around a collection view of the layout (the subclasses' loadView).
  void loadViewUsingLayout(std::unique_ptr<ui::CollectionViewFlowLayout> layout, bool paging);
  // Scrolls to the photo unless the album is empty.
  void scrollToPhoto(uint64_t index, unsigned scrollPosition, bool animated);
  // The item whose frame holds the top-left corner of what shows.
  std::optional<ui::IndexPath> itemAtContentOffset();

 private:
  void applyRemovals(const platform::AssetFetchChangeDetails& details);
  void applyInsertions(const platform::AssetFetchChangeDetails& details);

  std::shared_ptr<PhotosCollection> m_collection;
  platform::ImageManager& m_imageManager;
  PhotosViewControllerDelegate* m_delegate = nullptr;
  MendoraNavigationBar* m_navigationBar = nullptr;      // a subview
  PhotosViewControllerToolBar* m_toolBar = nullptr;      // a subview
};
