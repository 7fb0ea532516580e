// An album as a grid of square thumbnails, so many a row, scrolling down.
#pragma once

#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewController.h"

class PhotosGridViewController : public PhotosViewController {
 public:
  using PhotosViewController::PhotosViewController;

  void loadView() override;
  // Starts at the top when every photo fits, else at the row of the remembered photo (the last
  // photo's row when there is none yet), and remembers that row's first photo.
  void viewDidLoad() override;
  // Keeps the photo at the top-left corner there across the turn.
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;

  // The first photo of the row that holds the photo.
  uint64_t indexOfFirstAsset(uint64_t index);
  std::unique_ptr<PhotoView> createCellContentUsingItemSize(const ui::Size& itemSize) override;
};
