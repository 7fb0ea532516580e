// A full-size page of an album: the whole photo on dark grey, a thin margin around it.
#pragma once

#include "Retouch/ImagePicker/CustomImagePicker/PhotoView.h"

class PhotoPageView : public PhotoView {
 public:
  // The margin on each side, as a share of the page's width and height (rounded up).
  static constexpr double KMarginShare = 0.005;

  // Builds its picture and spinner at once: a page's subviews depend only on its size.
  explicit PhotoPageView(const ui::Rect& frame = {});
};
