// Test access to the toolbar's selection marker.
#pragma once

#include "Retouch/Sources/Controls/CustomToolbar.h"

class CustomToolbarTestApi {
 public:
  explicit CustomToolbarTestApi(const CustomToolbar& toolbar) : m_toolbar(toolbar) {}
  const ui::ImageView& selectionMarker() const { return *m_toolbar.m_selectedImgView; }

 private:
  const CustomToolbar& m_toolbar;
};
