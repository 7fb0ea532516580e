// The phone layout of the crop, liquify and red-eye work panels in either orientation.
#pragma once

#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"

// A base work panel that lays the panel the root menu shows out again for a new size: in portrait
// the title strip, the row across the screen's shorter side (at most five buttons in view, the
// rest scrolled to) and the apply strip over the photo; in landscape a white apply strip with the
// title, the title strip hidden and the row centred (up to three buttons share half of the main
// menu's width). The panel tells the root menu its new size first.
class CustomToolWorkMenuiPhone : public CustomWorkMenu {
 public:
  // Portrait heights: the panel, the apply strip and the row's top, on a 5.5-inch display and on
  // other phones; landscape heights.
  static constexpr double KPortraitPanelHeight = 164;
  static constexpr double KLargePortraitPanelHeight = 127;
  static constexpr double KPortraitApplyHeight = 44;
  static constexpr double KLargeApplyHeight = 34;
  static constexpr double KPortraitRowTop = 55;
  static constexpr double KLargePortraitRowTop = 42;
  static constexpr double KPortraitButtonTop = 10;
  static constexpr double KLandscapePanelHeight = 74;
  static constexpr double KLandscapeApplyHeight = 34;
  // Buttons across the shorter side in portrait, or across the longer side in landscape when there
  // are more than three.
  static constexpr int KButtonsInView = 5;
  static constexpr int KLandscapeHalfMenuButtons = 3;
  static constexpr float KPortraitImgTextSpace = 2;
  static constexpr float KLandscapeImgTextSpace = 5;

  // The new size's width w and height h; portrait when w < h.
  void fitScreenWithSize(const ui::Size& size) override;

 protected:
  // The red-eye row keeps its look and the triangle as they are.
  virtual bool revealsButtonRow() const { return true; }
  virtual bool hidesTriangleInPortrait() const { return true; }
};
