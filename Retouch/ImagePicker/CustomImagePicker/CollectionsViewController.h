// The gallery's first screen: every album as a tile, sections flowing into one grid under the bar.
#pragma once

#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/BaseContentController.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionViewDelegate.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsViewControllerDelegate.h"
#include "Retouch/ImagePicker/CustomImagePicker/CollectionsViewLayout.h"
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerThumbnailLoader.h"
#include "Retouch/ImagePicker/CustomImagePicker/MendoraNavigationBar.h"
#include "platform/NotificationCenter.h"

struct ChangeDetailsDescriptor;

class CollectionsViewController : public BaseContentController, public CollectionViewDelegate, public NavigationBarDelegate {
 public:
  // Observes the album list's notifications until it goes.
  CollectionsViewController();
  ~CollectionsViewController() override;

  void loadView() override;
  // Then asks the delegate to build the albums.
  void viewDidLoad() override;
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;

  int numberOfSections(ui::CollectionView&) override;
  int numberOfItems(ui::CollectionView&, int section) override;
  // An album tile of the item's album, its first picture on the way.
  std::unique_ptr<ui::View> createCellContentUsingIndexPath(const ui::IndexPath& indexPath, const ui::Size& itemSize) override;

  // Passed on to the delegate.
  void setSelectedCollection(std::shared_ptr<PhotosCollection> collection) override;
  void showSelectedCollection() override;
  void popViewController() override;

  // The notification handlers.
  void reloadCollectionsView();
  void reloadCollectionsViewSection(const platform::Notification& notification);
  void reloadCollectionsViewItems(const platform::Notification& notification);
  void updateCollectionsViewUsingChangeDetails(const platform::Notification& notification);
  // Brings the section the details name up to date, and its tiles with it.
  void updateCollectionsViewUsingChangeDetails(const ChangeDetailsDescriptor& change);

  CollectionsViewControllerDelegate* delegate() const { return m_delegate; }
  void setDelegate(CollectionsViewControllerDelegate* delegate) { m_delegate = delegate; }
  CollectionsViewLayout* layout() const { return m_layout; }
  MendoraNavigationBar* navigationBar() const { return m_navigationBar; }

 private:
  CollectionsViewControllerDelegate* m_delegate = nullptr;
  CollectionsViewLayout* m_layout = nullptr;         // the collection view's
  MendoraNavigationBar* m_navigationBar = nullptr;   // a subview
};
