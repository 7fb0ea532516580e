// A row of image buttons on a background image, with a marker behind the selected one.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOrientation.h"

#include <vector>

// The buttons share the width in equal slots 5 points apart, 4 points below the top and 4 above
// the bottom; an image wider than its slot is scaled down to it. A new button is made a little
// narrower than the slot the next re-layout gives it. An index outside the buttons is ignored by
// every call that takes one.
class CustomToolbar : public ui::View {
 public:
  static constexpr double KGap = 5;
  static constexpr double KVerticalInset = 4;
  static constexpr double KAlpha = 0.95;
  static constexpr double KDisabledAlpha = 0.4;
  static constexpr const char* KSelectionMarkerImage = "selected.png";

  CustomToolbar(const ui::Rect& frame, ui::ImagePtr backgroundImage);

  // Appends a button showing the image (scaled down to fit) whose action fires on touch-up-inside.
  void AddToolbarItemWithImage(ui::ImagePtr image, const void* target, ui::Control::Action action);
  // The others are spread again, unless the last one was removed.
  void RemoveButtonAtIndex(int index);
  void ButtonAtIndex(int index, bool enabled);
  // Moves the marker to the button's centre and shows it.
  void SetSelectedButtonAtIndex(int index);
  // Lays the buttons out for n slots (nothing for none); the x where the next slot begins.
  double AdjustExistingButtonsToFitWithCount(int n);
  // Also fits the background to the toolbar; the orientation does not matter.
  void AdjustExistingButtonsToFitWithCount(int n, ui::InterfaceOrientation orientation);
  // The button's rectangle measured from the toolbar's right edge, vertically in the toolbar's
  // superview; the zero rectangle for an index outside the buttons.
  ui::Rect getToolbarItemFrameWithIndex(int index) const;
  // The image redrawn at the size.
  static ui::ImagePtr imageWithImage(const ui::ImagePtr& image, const ui::Size& size);

  const std::vector<ui::Button*>& items() const { return m_items; }

 private:
  friend class CustomToolbarTestApi;

  ui::Button* buttonAt(int index) const;

  ui::ImageView* m_bg;
  ui::ImageView* m_selectedImgView;
  std::vector<ui::Button*> m_items;
};
