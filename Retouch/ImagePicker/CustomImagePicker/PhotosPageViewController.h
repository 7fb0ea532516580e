// An album as full-size pages, one photo each, swiped sideways.
#pragma once

#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewController.h"

class PhotosPageViewController : public PhotosViewController {
 public:
  // The page fades back in over this long once a turn has ended.
  static constexpr double KFadeInDuration = 0.125;

  using PhotosViewController::PhotosViewController;

  void loadView() override;
  // Starts at the remembered photo, or at the first one when there is none.
  void viewDidLoad() override;
  // Keeps the page shown across the turn, hidden while the pages resize.
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;

  // A page is as large as the collection view.
  ui::Size collectionViewItemSize(const ui::Size& size) const override { return size; }
  std::unique_ptr<PhotoView> createCellContentUsingItemSize(const ui::Size& itemSize) override;
};
