// The gallery the picker presenter shows: its largest mode shows the album as full-size pages.
#pragma once

#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerNavigationController.h"

class MendoraCustomImagePickerNavigationController final : public CustomImagePickerNavigationController {
 public:
  using CustomImagePickerNavigationController::CustomImagePickerNavigationController;

  // Pages for mode 2, the base's grid otherwise.
  std::unique_ptr<ui::ViewController> createElementsPreview(int mode) override;
};
