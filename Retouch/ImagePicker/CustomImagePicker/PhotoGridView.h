// A thumbnail of an album's grid: the photo filling its square, cropped.
#pragma once

#include "Retouch/ImagePicker/CustomImagePicker/PhotoView.h"

class PhotoGridView : public PhotoView {
 public:
  explicit PhotoGridView(const ui::Rect& frame = {});

  // The picture filling the view and a spinner over it.
  void createSubviews() override;
};
