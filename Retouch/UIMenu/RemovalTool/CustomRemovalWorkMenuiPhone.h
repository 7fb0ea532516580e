// The removal tool's work panel on a phone.
#pragma once

#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenu.h"

// The buttons share the row's width evenly from its left edge. Go is a plain button 10 points
// from the edges and goes at once.
class CustomRemovalWorkMenuiPhone : public CustomRemovalWorkMenu {
 public:
  static constexpr double KGoMargin = 10;
  static constexpr double KGoFadeInDuration = 0.2;

  void handleRetouchDone() override;
  // The work view takes the parent view's side across the given orientation, and the buttons
  // share it again.
  void fitScreenWithSize(const ui::Size& size) override;

 protected:
  RowLayout rowLayoutForWidth(double width, size_t count) const override;
  bool truncatesPositions() const override { return false; }
  std::unique_ptr<CustomButton> makeGoButton() const override;
  double goMargin() const override { return KGoMargin; }
  double goFadeInDuration() const override { return KGoFadeInDuration; }
  double backButtonSlideX(const ui::Rect& frame) const override { return -frame.size.width; }
  void dismissGoBtn() override { hideGoBtn(); }
  std::unique_ptr<ui::View> goPressedInObjectsMode(ui::Control& go) override;
};
