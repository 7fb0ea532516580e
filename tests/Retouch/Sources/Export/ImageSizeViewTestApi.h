// Test access to the size list's coefficient table.
#pragma once

#include "Retouch/Sources/Export/ImageSizeView.h"

class ImageSizeViewTestApi {
 public:
  static float coefficientOfRow(int row) { return ImageSizeView::coefficientOfRow(row); }
};
