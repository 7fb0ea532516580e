// Full-size pages in place of the one-per-row grid.
#include "Retouch/ImagePicker/CustomImagePicker/MendoraCustomImagePickerNavigationController.h"

#include "Retouch/ImagePicker/CustomImagePicker/PhotosPageViewController.h"

std::unique_ptr<ui::ViewController> MendoraCustomImagePickerNavigationController::createElementsPreview(int mode) {
  // Any mode other than 2 gets the base's grid; mode 2 builds a page controller over the selected
  // album and passes it through preparePreview with the same mode.
  if (mode != 2) return CustomImagePickerNavigationController::createElementsPreview(mode);
  return preparePreview(std::make_unique<PhotosPageViewController>(selectedPhotosCollection()), mode);
}
